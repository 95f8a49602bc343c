// The preferences' settings file "\game data\Game Preferences.ini".
#pragma once

#include "game/common/prefs.h"

// The path of the preferences file: the game folder + "\game data\Game Preferences.ini".
const char* PreferencesIniPath();
// Fills gPref from the file (defaults for what is missing, flags on only at exactly 1, numbers cut
// to 16 bits and clamped); does nothing while either PBEM password is set.
void ReadPreferencesFile();
// Writes every key of gPref to the file, always.
void WritePreferencesFile();
// Brings a record to the file's rules: flags to 0 or 1, numbers into their ranges, reserved bytes 0.
// Used on a record that came from a save file, which is as much outside input as the settings file.
void NormalisePreferences(PreferencesRecord& p);
