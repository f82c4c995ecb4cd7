// Small typed settings kept across runs (sound on/off, progress, the chosen language).
//
// Values live in "UserDefault.json" in the writable folder, each with its type (bool, int,
// float, string). The file is read on first use; set* changes memory only and flush() writes
// the whole file through FileUtils::writeFileAtomically. A missing file is an empty store.
// Keys holding something else (null, a list, an object, a number past 32 bits, as a later
// version may write) read as the default and are written back unchanged until set. A value the
// parser refuses (1e400, NaN, a broken list, lists nested past 64 levels) costs only its key: one
// log line, and it is kept as null (reads as the default); the others are kept. Only a file whose object itself is broken (not an object, cut short) is
// corrupt: it reads as empty with one log line. Either way the flush that replaces such a file
// first keeps its bytes as "UserDefault.json.corrupt".
//
//   auto& settings = tarnel::UserDefault::instance();
//   if (!settings.getBoolForKey("soundOff")) audio()->playBackgroundMusic("theme.ogg", true);
//   settings.setIntegerForKey("stars", 3);      // trace: setting stars 3
//   settings.flush();
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace tarnel {

class UserDefault {
public:
    static UserDefault& instance();
    static constexpr const char* kFileName = "UserDefault.json";
    static constexpr const char* kCorruptFileName = "UserDefault.json.corrupt";

    // A stored value of another type than asked for reads as the default.
    bool hasValueForKey(const std::string& key);  // of any type, also one this store has no type for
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
    void keep(const std::string& key, const nlohmann::json& value);
    void setAside(std::string_view text);
    const Value* find(const std::string& key);

    bool loaded_ = false;
    bool unreadable_ = false;  // the file exists but could not be read: never written over
    std::map<std::string, Value> values_;
    // Keys whose values this store has no type for, as JSON text, carried through each flush.
    std::map<std::string, std::string> foreign_;
    // The bytes of a corrupt file, kept aside by the flush that replaces it.
    std::string corruptBytes_;
    bool corrupt_ = false;
};

}  // namespace tarnel
