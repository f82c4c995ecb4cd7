/*
 * Builds and queries the property-list value tree, and decodes its number and base64 text. A dict
 * keeps keys and values in two parallel vectors; insert() keeps them in step, and indexOf() finds
 * the position that serves both. The typed getters go through find() and check the kind before
 * reading, so a mismatch gives the fallback or null.
 */
#include "tarnel/platform/Plist.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "tarnel/base/Log.h"

namespace tarnel {

PlistValue PlistValue::makeString(std::string text, Kind kind) {
    PlistValue value;
    value.kind_ = kind;
    value.text_ = std::move(text);
    return value;
}

PlistValue PlistValue::makeNumber(double number, Kind kind) {
    PlistValue value;
    value.kind_ = kind;
    value.number_ = number;
    return value;
}

PlistValue PlistValue::makeBoolean(bool flag) {
    PlistValue value;
    value.kind_ = Kind::Boolean;
    // Shares number_ with the numeric kinds; the kind is what keeps getNumber() from accepting a
    // boolean.
    value.number_ = flag ? 1 : 0;
    return value;
}

PlistValue PlistValue::makeData(std::vector<uint8_t> bytes) {
    PlistValue value;
    value.kind_ = Kind::Data;
    value.data_ = std::move(bytes);
    return value;
}

PlistValue PlistValue::makeArray() {
    PlistValue value;
    value.kind_ = Kind::Array;
    return value;
}

PlistValue PlistValue::makeDict() {
    PlistValue value;
    value.kind_ = Kind::Dict;
    return value;
}

void PlistValue::append(PlistValue value) { items_.push_back(std::move(value)); }

std::optional<size_t> PlistValue::indexOf(std::string_view key) const {
    // Once the index exists it covers every key, so a miss in it is final. Without one, the scan
    // below passes over at most 15 keys.
    if (!index_.empty()) {
        const auto found = index_.find(key);
        return found == index_.end() ? std::nullopt : std::optional<size_t>(found->second);
    }
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return i;
    }
    return std::nullopt;
}

void PlistValue::insert(std::string key, PlistValue value) {
    if (const auto at = indexOf(key)) {
        // Overwriting in place leaves a repeated key at its first position in keys_.
        items_[*at] = std::move(value);
        return;
    }
    // The index is built when the 16th key arrives: the 15 stored keys get positions 0 to 14 and
    // the new one gets 15. This must happen before the push_back calls below, which move key away
    // and change the size.
    if (!index_.empty()) {
        index_.emplace(key, keys_.size());
    } else if (keys_.size() + 1 >= kIndexedFrom) {
        for (size_t i = 0; i < keys_.size(); ++i) index_.emplace(keys_[i], i);
        index_.emplace(key, keys_.size());
    }
    keys_.push_back(std::move(key));
    items_.push_back(std::move(value));
}

const PlistValue* PlistValue::find(std::string_view key) const {
    if (kind_ != Kind::Dict) return nullptr;
    const auto at = indexOf(key);
    // Points into items_, so adding another key to this dict may invalidate it.
    return at ? &items_[*at] : nullptr;
}

double PlistValue::getNumber(std::string_view key, double fallback) const {
    const PlistValue* value = find(key);
    return value && value->isNumber() ? value->number_ : fallback;
}

std::string PlistValue::getString(std::string_view key, const std::string& fallback) const {
    const PlistValue* value = find(key);
    return value && value->isString() ? value->text_ : fallback;
}

bool PlistValue::getBool(std::string_view key, bool fallback) const {
    const PlistValue* value = find(key);
    return value && value->kind_ == Kind::Boolean ? value->boolean() : fallback;
}

const PlistValue* PlistValue::getDict(std::string_view key) const {
    const PlistValue* value = find(key);
    return value && value->isDict() ? value : nullptr;
}

const PlistValue* PlistValue::getArray(std::string_view key) const {
    const PlistValue* value = find(key);
    return value && value->isArray() ? value : nullptr;
}

// --- Reading ---------------------------------------------------------------------------------

namespace {

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::optional<double> parsePlistNumber(std::string_view text) {
    text = trimmed(text);
    // from_chars accepts a leading '-' but not a '+'.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed, so "12px" fails with end at the 'p'. from_chars also reads
    // "inf" and "nan", which the finite test rejects.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
    return number;
}


std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    // Each digit adds six bits, and a byte leaves as soon as eight are waiting. For "TWFu" the
    // digits are 19, 22, 5 and 46; bitCount goes 6, 12 to 4, 10 to 2, 8 to 0, giving "Man". Bits
    // shifted off the top were already emitted.
    uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            // After the first '=' only further '=' or whitespace may follow.
            padding = true;
            continue;
        }
        const int digit = base64Digit(c);
        if (digit < 0 || padding) return std::nullopt;
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<uint8_t>((bits >> bitCount) & 0xff));
        }
    }
    // Bits short of a full byte are dropped: "TQ" gives 'M' and leaves four over.
    return bytes;
}

}  // namespace tarnel
