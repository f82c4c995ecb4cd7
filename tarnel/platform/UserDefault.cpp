#include "tarnel/platform/UserDefault.h"

#include <filesystem>

#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"
#include "tarnel/platform/FileUtils.h"

namespace tarnel {
namespace {

using Json = nlohmann::json;

// The value when it holds a T, else the fallback.
template <typename T, typename Variant>
T typedOr(const Variant* value, T fallback) {
    const T* typed = value ? std::get_if<T>(value) : nullptr;
    return typed ? *typed : fallback;
}

using Value = std::variant<bool, int, float, std::string>;

// A value of a type the store holds, or nullopt for anything else (kept as it is).
std::optional<Value> storable(const Json& value) {
    if (value.is_boolean()) return Value(value.get<bool>());
    if (value.is_number_integer()) {
        const bool fits = value.is_number_unsigned()
                              ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                              : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                    value.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return std::nullopt;
        return Value(static_cast<int>(value.get<int64_t>()));
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(static_cast<float>(number))) return std::nullopt;
        return Value(static_cast<float>(number));
    }
    if (value.is_string()) return Value(value.get<std::string>());
    return std::nullopt;
}

}  // namespace

UserDefault& UserDefault::instance() {
    static UserDefault settings;
    return settings;
}

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    foreign_.clear();
    corruptBytes_.clear();
    corrupt_ = false;
    unreadable_ = false;
    const auto bytes = FileUtils::instance().getDataFromWritableFile(kFileName);
    if (!bytes) {
        // No file yet means nothing stored; a file that is there but cannot be read may still hold the
        // player's settings, so it is left alone rather than replaced by what this run sets.
        std::error_code error;
        const std::string path = FileUtils::instance().writableFilePath(kFileName);
        if (!path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            unreadable_ = true;
            log("settings: cannot read %s; keeping it and saving nothing over it this run", kFileName);
        }
        return;
    }
    const Json root = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        corrupt_ = true;
        corruptBytes_.assign(bytes->begin(), bytes->end());
        log("settings: ignoring corrupt %s (%s); it is kept as %s when settings are next saved", kFileName,
            root.is_discarded() ? "not JSON" : "not an object", kCorruptFileName);
        return;
    }
    for (const auto& [key, value] : root.items()) {
        if (auto typed = storable(value)) {
            values_.emplace(key, std::move(*typed));
        } else {
            foreign_.emplace(key, value.dump());
        }
    }
}

const UserDefault::Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

// --- Reading

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    return typedOr<bool>(find(key), defaultValue);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    return typedOr<int>(find(key), defaultValue);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return typedOr<float>(find(key), defaultValue);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    return typedOr<std::string>(find(key), defaultValue);
}

// --- Writing

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    ensureLoaded();
    foreign_.erase(key);
    values_[key] = value;
    trace("setting " + key + (value ? " true" : " false"));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    ensureLoaded();
    foreign_.erase(key);
    values_[key] = value;
    trace("setting " + key + " " + std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        log("settings: refusing non-finite value for %s", key.c_str());
        return;
    }
    ensureLoaded();
    foreign_.erase(key);
    values_[key] = value;
    trace("setting " + key + " " + formatTraceNumber(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    foreign_.erase(key);
    values_[key] = value;
    trace("setting " + key + " " + quoteTrace(value));
}

bool UserDefault::flush() {
    ensureLoaded();
    if (unreadable_) return false;
    Json root = Json::object();
    for (const auto& [key, text] : foreign_) root[key] = Json::parse(text, nullptr, false);
    for (const auto& [key, value] : values_) {
        // Nothing captured: older clang refuses a lambda that captures a structured binding.
        root[key] = std::visit([](const auto& v) { return Json(v); }, value);
    }
    auto& files = FileUtils::instance();
    if (corrupt_) {
        // What was there may be a player's settings a bug mangled: it is set aside, not lost.
        if (!files.writeFileAtomically(kCorruptFileName, std::string_view(corruptBytes_))) return false;
        corrupt_ = false;
        corruptBytes_.clear();
    }
    // Invalid UTF-8 in a key or string is replaced rather than failing the whole write.
    const std::string text = root.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
    return files.writeFileAtomically(kFileName, std::string_view(text));
}

void UserDefault::reload() {
    loaded_ = false;
    ensureLoaded();
}

void UserDefault::reset() {
    loaded_ = false;
    values_.clear();
    foreign_.clear();
    corruptBytes_.clear();
    corrupt_ = false;
}

}  // namespace tarnel
