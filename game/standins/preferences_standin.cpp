// Stands in until the preferences file lands: the record at its defaults.
#include "game/standins/preferences.h"

PreferencesRecord gPref;
