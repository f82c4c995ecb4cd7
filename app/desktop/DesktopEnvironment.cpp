/*
 * Turns locale and folder strings handed in by the caller into a language code and the folders for
 * resources and saved data. These lookups settle on a fallback when their input is missing or
 * unusable, so the caller gets a value rather than an error. Only ensureFolder changes the disk,
 * and it alone reports failure.
 */
#include "app/desktop/DesktopEnvironment.h"

#include <filesystem>
#include <string_view>

#include "tarnel/base/Log.h"

namespace desktop {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string languageFromLocale(const char* locale) {
    const std::string_view name = locale ? locale : "";
    if (name.size() < 2 || !isLetter(name[0]) || !isLetter(name[1])) return "en";
    // "POSIX" is not a language: the code must end there or at the territory, codeset or modifier.
    if (name.size() > 2 && name[2] != '_' && name[2] != '.' && name[2] != '@' && name[2] != '-') return "en";
    return {lower(name[0]), lower(name[1])};
}

std::string userDataFolder(const char* xdgDataHome, const char* home) {
    const std::string_view xdg = xdgDataHome ? xdgDataHome : "";
    // A relative or empty value is passed over, since it would mean a different place for each
    // directory the player is started in.
    if (xdg.starts_with('/')) return (std::filesystem::path(xdg) / "belvaro").string();
    const std::string_view homeDir = home ? home : "";
    if (homeDir.starts_with('/')) return (std::filesystem::path(homeDir) / ".local" / "share" / "belvaro").string();
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) temporary = "/tmp";
    return (temporary / "belvaro").string();
}

std::vector<std::string> resourceFolders(const std::string& built, const std::string& source) {
    std::vector<std::string> folders;
    std::error_code error;
    for (const std::string& dir : {built, source}) {
        if (!std::filesystem::is_directory(dir, error)) continue;
        // Compares the directories themselves, not their spelling, so "Resources" and
        // "./Resources" are listed once.
        if (!folders.empty() && std::filesystem::equivalent(folders.back(), dir, error)) continue;
        folders.push_back(dir);
    }
    if (folders.empty()) folders.push_back(built);
    return folders;
}

bool ensureFolder(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // create_directories also returns false for a folder that already existed, so this check
    // decides instead.
    if (!std::filesystem::is_directory(dir, error)) {
        tarnel::log("desktop: cannot use %s as the data folder", dir.c_str());
        return false;
    }
    return true;
}

}  // namespace desktop
