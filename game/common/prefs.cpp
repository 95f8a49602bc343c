/*
 * Defines the single preferences record, which starts with its member defaults.
 */
#include "game/common/prefs.h"

PreferencesRecord gPref;
