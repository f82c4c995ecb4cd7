// Small typed settings kept across runs (sound on/off, progress, the chosen language).
//
// Values live in "UserDefault.json" in the writable folder, each with its type (bool, int,
// float, string). The file is read on first use; set* changes memory only and flush() writes
// the whole file through FileUtils::writeFileAtomically. A missing file is an empty store; a
// corrupt one reads as empty with one log line and stays on disk until a flush replaces it.
//
//   auto& settings = tarnel::UserDefault::instance();
//   if (!settings.getBoolForKey("soundOff")) audio()->playBackgroundMusic("theme.ogg", true);
//   settings.setIntegerForKey("stars", 3);      // trace: setting stars 3
//   settings.flush();
#pragma once

#include <map>
#include <string>
#include <variant>

namespace tarnel {

class UserDefault {
public:
    static UserDefault& instance();
    static constexpr const char* kFileName = "UserDefault.json";

    // A stored value of another type than asked for reads as the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Each set emits "setting KEY VALUE"; a non-finite float is refused with one log line.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes every value; false (old file intact, one log line) when the write fails.
    bool flush();

    // Drops unsaved changes and reads the file again (tests).
    void reload();
    // Forgets everything; the next use reads the file afresh (tests).
    void reset();

private:
    using Value = std::variant<bool, int, float, std::string>;

    UserDefault() = default;
    void ensureLoaded();
    const Value* find(const std::string& key);

    bool loaded_ = false;
    bool unreadable_ = false;  // the file exists but could not be read: never written over
    std::map<std::string, Value> values_;
};

}  // namespace tarnel
