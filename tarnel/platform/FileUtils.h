// Where files come from and where the game may write.
//
// Resources are looked up by relative name in the search paths, first hit wins. The game
// writes only inside one writable folder, and only through writeFileAtomically, so a crash
// mid-write never leaves half a file. Names that would step outside either folder (absolute
// paths, "..", backslashes, NUL bytes, empty names) are refused with one log line.
//
//   auto& files = tarnel::FileUtils::instance();
//   files.setSearchPaths({"/opt/belvaro/Resources"});
//   files.setWritablePath("/home/kid/.belvaro");
//   auto bytes = files.getDataFromFile("particles/fire.plist");   // std::nullopt when missing
//   files.writeFileAtomically("shot.png", pngBytes);              // trace: file shot.png
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class FileUtils {
public:
    static FileUtils& instance();

    // --- Resource lookup
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& dir);
    std::vector<std::string> getSearchPaths() const;

    // Full path in the first search path that holds a regular file `name`; empty when none does.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole contents of a resource; std::nullopt when missing (silently) or unreadable (one log line).
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;

    // False while some resources are still on their way (a browser fetching the bulk of them after
    // start-up); nothing but what start-up needs may be opened until it is true again.
    void setResourcesArrived(bool arrived);
    bool resourcesArrived() const;

    // --- Writable folder
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;
    // Full path of `name` inside the writable folder; empty when refused or no folder is set.
    std::string writableFilePath(const std::string& name) const;
    // Contents of a file in the writable folder; std::nullopt when missing (silently) or unreadable.
    std::optional<std::vector<uint8_t>> getDataFromWritableFile(const std::string& name) const;
    // Writes NAME.tmp, syncs it and renames it over NAME. On failure the old NAME stays whole,
    // one line is logged and false returned; on success the trace line "file NAME" is emitted.
    bool writeFileAtomically(const std::string& name, std::span<const uint8_t> bytes);
    bool writeFileAtomically(const std::string& name, std::string_view text);
    // True when the file existed and is gone.
    bool removeWritableFile(const std::string& name);

    // True for a relative name that stays inside the folder it is looked up in and ends in a file name.
    static bool isSafeName(std::string_view name);
    // Reads a file by full path; std::nullopt when missing or unreadable (logged unless missing).
    static std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path);

    // Forgets search paths and the writable folder (tests).
    void reset();

private:
    FileUtils() = default;
    // isSafeName, logging one line when it is not.
    static bool acceptName(std::string_view name);

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    bool resourcesArrived_ = true;
};

}  // namespace tarnel
