#include "tarnel/platform/UserDefault.h"

#include <filesystem>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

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

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t skipSpace(std::string_view text, size_t at) {
    while (at < text.size() && isJsonSpace(text[at])) ++at;
    return at;
}

// The index just past the string that opens at `at`, or npos when it never closes.
size_t pastString(std::string_view text, size_t at) {
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

struct RawMember {
    std::string key;
    std::string_view value;  // unjudged text, may be empty
    int depth = 0;           // how deep lists and objects nest in it
};

// Splits a top-level object into its members without judging the values, so that one value the
// parser refuses (1e400, NaN) costs that key only. nullopt when the object's frame itself is
// broken (not an object, cut short, a bad key): then nothing in it can be trusted.
std::optional<std::vector<RawMember>> splitMembers(std::string_view text) {
    std::vector<RawMember> members;
    size_t at = skipSpace(text, 0);
    if (at == text.size() || text[at] != '{') return std::nullopt;
    at = skipSpace(text, at + 1);
    const auto closedAt = [&](size_t brace) {
        return skipSpace(text, brace + 1) == text.size() ? std::optional(members) : std::nullopt;
    };
    if (at < text.size() && text[at] == '}') return closedAt(at);
    while (true) {
        if (at == text.size() || text[at] != '"') return std::nullopt;
        const size_t keyEnd = pastString(text, at);
        if (keyEnd == std::string_view::npos) return std::nullopt;
        const Json key = Json::parse(text.substr(at, keyEnd - at), nullptr, false);
        if (!key.is_string()) return std::nullopt;
        at = skipSpace(text, keyEnd);
        if (at == text.size() || text[at] != ':') return std::nullopt;
        const size_t valueStart = at + 1;
        int depth = 0, deepest = 0;
        for (at = valueStart; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '"') {
                at = pastString(text, at);
                if (at == std::string_view::npos) return std::nullopt;
                --at;
            } else if (c == '[' || c == '{') {
                deepest = std::max(deepest, ++depth);
            } else if ((c == ']' || c == '}') && depth > 0) {
                --depth;
            } else if (depth == 0 && (c == ',' || c == '}')) {
                break;
            }
        }
        if (at == text.size()) return std::nullopt;
        size_t valueEnd = at;
        const size_t first = skipSpace(text, valueStart);
        while (valueEnd > first && isJsonSpace(text[valueEnd - 1])) --valueEnd;
        members.push_back({key.get<std::string>(), text.substr(first, valueEnd - first), deepest});
        if (text[at] == '}') return closedAt(at);
        at = skipSpace(text, at + 1);
    }
}

// Settings hold flat values; a later version's may nest a little. Much deeper nesting is junk,
// and writing it back would recurse once a level (a phone's game thread has a small stack).
constexpr int kDeepestValue = 64;

// A short, printable form of what a file held, for a log line.
std::string excerpt(std::string_view text) {
    constexpr size_t kLongest = 40;
    std::string shown;
    for (const char c : text.substr(0, kLongest)) {
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    if (text.size() > kLongest) shown += "...";
    return shown;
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
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const auto members = splitMembers(text);
    if (!members) {
        setAside(text);
        log("settings: ignoring corrupt %s (not a whole JSON object); it is kept as %s when settings are next saved",
            kFileName, kCorruptFileName);
        return;
    }
    // Each value on its own: one the parser refuses costs its key only.
    constexpr size_t kBadValuesSaid = 5;  // a mangled file is not a page of log
    size_t bad = 0;
    for (const RawMember& member : *members) {
        const bool tooDeep = member.depth > kDeepestValue;
        const Json value = tooDeep ? Json(Json::value_t::discarded) : Json::parse(member.value, nullptr, false);
        if (!value.is_discarded()) {
            keep(member.key, value);
            continue;
        }
        // Kept as null, so the key still reads as there but unusable (a flag not true, a pick that
        // is no number) rather than as never set.
        keep(member.key, Json());
        setAside(text);
        if (++bad > kBadValuesSaid) continue;
        log("settings: %s in %s holds an unreadable value (%s%s); using its default, the file is kept as %s "
            "when settings are next saved",
            excerpt(member.key).c_str(), kFileName, tooDeep ? "nested too deep: " : "",
            excerpt(member.value).c_str(), kCorruptFileName);
    }
    if (bad > kBadValuesSaid) {
        log("settings: %zu more unreadable values in %s use their defaults", bad - kBadValuesSaid, kFileName);
    }
}

void UserDefault::setAside(std::string_view text) {
    // Whatever is dropped now, the file as it was is set aside by the next save, never lost.
    if (corrupt_) return;
    corrupt_ = true;
    corruptBytes_.assign(text);
}

void UserDefault::keep(const std::string& key, const nlohmann::json& value) {
    // A key written twice keeps its last value, as the parser does.
    values_.erase(key);
    foreign_.erase(key);
    if (auto typed = storable(value)) {
        values_.emplace(key, std::move(*typed));
    } else {
        foreign_.emplace(key, value.dump());
    }
}

const UserDefault::Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

// --- Reading

bool UserDefault::hasValueForKey(const std::string& key) {
    return find(key) != nullptr || foreign_.count(key) > 0;
}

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
