// What the desktop player takes from the user's environment: the language and the data folder.
//
//   std::string code = languageFromLocale(std::getenv("LANG"));           // "fr_FR.UTF-8" -> "fr"
//   std::string dir = userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
//   if (!ensureFolder(dir)) ...
//   files.setSearchPaths(resourceFolders("build/Resources", "Resources"));
#pragma once

#include <string>
#include <vector>

namespace desktop {

// The first two letters of a locale name such as "de_AT.UTF-8", lower-cased; "en" for
// anything else ("C", "POSIX", unset).
std::string languageFromLocale(const char* locale);
// $XDG_DATA_HOME/belvaro when that is an absolute path, else $HOME/.local/share/belvaro,
// else a folder under the system's temporary folder.
std::string userDataFolder(const char* xdgDataHome, const char* home);
// The folders resources are looked up in: those of `built` (the build's generated folder)
// and `source` (the hand-authored one) that exist, in that order; `built` when neither does.
std::vector<std::string> resourceFolders(const std::string& built, const std::string& source);
// Creates the folder and its parents; false (one log line) when it is not usable.
bool ensureFolder(const std::string& dir);

}  // namespace desktop
