// XML property lists read into a small value tree (particle lists are stored this way).
//
// Reading is defensive: malformed XML, a root that is not <plist>, nesting deeper than
// kMaxPlistDepth or input over kMaxPlistBytes give std::nullopt and one log line.
//
//   auto root = parsePlist(xmlText, "fire.plist");
//   if (root && root->isDict()) {
//       float life = root->getNumber("particleLifespan", 1.0);
//       const PlistValue* frames = root->getDict("frames");
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnel {

inline constexpr int kMaxPlistDepth = 64;
inline constexpr size_t kMaxPlistBytes = 16u << 20;

class PlistValue {
public:
    enum class Kind : uint8_t { String, Real, Integer, Boolean, Data, Date, Array, Dict };

    static PlistValue makeString(std::string text, Kind kind = Kind::String);
    static PlistValue makeNumber(double number, Kind kind = Kind::Real);
    static PlistValue makeBoolean(bool value);
    static PlistValue makeData(std::vector<uint8_t> bytes);
    static PlistValue makeArray();
    static PlistValue makeDict();

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isString() const { return kind_ == Kind::String; }
    // Real and integer values (booleans are not numbers).
    bool isNumber() const { return kind_ == Kind::Real || kind_ == Kind::Integer; }

    // The value itself: text for strings and dates, the number for reals, integers and booleans.
    const std::string& text() const { return text_; }
    double number() const { return number_; }
    bool boolean() const { return number_ != 0; }
    const std::vector<uint8_t>& data() const { return data_; }

    // Arrays: elements. Dicts: values, with keys() alongside in file order.
    const std::vector<PlistValue>& items() const { return items_; }
    const std::vector<std::string>& keys() const { return keys_; }
    size_t size() const { return items_.size(); }

    // Building (the reader uses these; tests may too). A repeated dict key replaces the earlier value.
    void append(PlistValue value);
    void insert(std::string key, PlistValue value);

    // Dict lookups; null (or the fallback) when the key is missing, this is no dict, or the type differs.
    const PlistValue* find(std::string_view key) const;
    double getNumber(std::string_view key, double fallback = 0) const;
    std::string getString(std::string_view key, const std::string& fallback = {}) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    const PlistValue* getDict(std::string_view key) const;
    const PlistValue* getArray(std::string_view key) const;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Past this many keys a dict keeps an index, so big lists read in linear time.
    static constexpr size_t kIndexedFrom = 16;

    std::optional<size_t> indexOf(std::string_view key) const;

    Kind kind_ = Kind::String;
    std::string text_;
    double number_ = 0;
    std::vector<uint8_t> data_;
    std::vector<std::string> keys_;
    std::vector<PlistValue> items_;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;  // key -> position
};

// The value under <plist>; `nameForLog` names the source in the log line on failure.
std::optional<PlistValue> parsePlist(std::string_view xml, const std::string& nameForLog);

// A <real> or <integer> body: decimal, surrounding blanks and a leading '+' allowed; finite only.
std::optional<double> parsePlistNumber(std::string_view text);

// Standard base64 (whitespace ignored, padding optional); std::nullopt on other characters.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

}  // namespace tarnel
