// Where the companion programs keep what is the user's own: settings in the user's configuration
// folder and work files in the user's data folder, by the XDG base directories, so that a program
// installed into a folder the user may not write (an installed prefix) still keeps them.
#pragma once

#include <string>

namespace forms {

// "$XDG_CONFIG_HOME/vasktrv", or "~/.config/vasktrv" when that is unset, empty or not absolute.
std::string UserConfigFolder();
// "$XDG_DATA_HOME/vasktrv/<program>", or "~/.local/share/vasktrv/<program>" likewise. Without a
// home folder either is taken relative to the current folder, the game folder.
std::string UserDataFolder(const std::string& program);

// Makes the folder and the folders above it that are missing, new ones readable by the user
// alone; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

// The program's settings file <name> in the user's configuration folder, which is made when
// missing. On a first start, while that file does not exist, it is seeded with a copy of the file
// `seed` (the one beside the program) when there is one; either way the user's file is the one to
// read and write from then on.
std::string UserSettingsFile(const std::string& name, const std::string& seed);

} // namespace forms
