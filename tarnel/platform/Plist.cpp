#include "tarnel/platform/Plist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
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
        items_[*at] = std::move(value);
        return;
    }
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

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
    return number;
}

// Converts one element; sets `error` (and returns an empty value) when the element is not plist.
class Converter {
public:
    std::string error;

    PlistValue convert(const pugi::xml_node& node, int depth) {
        if (depth > kMaxPlistDepth) return fail("nesting deeper than " + std::to_string(kMaxPlistDepth));
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return convertDict(node, depth);
        if (std::strcmp(name, "array") == 0) {
            PlistValue array = PlistValue::makeArray();
            for (pugi::xml_node child = node.first_child(); child && error.empty(); child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                array.append(convert(child, depth + 1));
            }
            return array;
        }
        if (std::strcmp(name, "string") == 0) return PlistValue::makeString(node.child_value());
        if (std::strcmp(name, "date") == 0) return PlistValue::makeString(node.child_value(), PlistValue::Kind::Date);
        if (std::strcmp(name, "true") == 0) return PlistValue::makeBoolean(true);
        if (std::strcmp(name, "false") == 0) return PlistValue::makeBoolean(false);
        if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
            const bool integer = name[0] == 'i';
            const auto number = parseNumber(node.child_value());
            if (!number) return fail(std::string("bad number '") + node.child_value() + "'");
            return PlistValue::makeNumber(integer ? std::trunc(*number) : *number,
                                          integer ? PlistValue::Kind::Integer : PlistValue::Kind::Real);
        }
        if (std::strcmp(name, "data") == 0) {
            auto bytes = decodeBase64(node.child_value());
            if (!bytes) return fail("bad base64 data");
            return PlistValue::makeData(std::move(*bytes));
        }
        return fail(std::string("unknown element <") + name + ">");
    }

private:
    PlistValue fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return {};
    }

    PlistValue convertDict(const pugi::xml_node& node, int depth) {
        PlistValue dict = PlistValue::makeDict();
        std::optional<std::string> key;
        for (pugi::xml_node child = node.first_child(); child && error.empty(); child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (key) return fail("key '" + *key + "' has no value");
                key = child.child_value();
                continue;
            }
            if (!key) return fail(std::string("<") + child.name() + "> without a key in a dict");
            dict.insert(std::move(*key), convert(child, depth + 1));
            key.reset();
        }
        if (key && error.empty()) return fail("key '" + *key + "' has no value");
        return dict;
    }
};

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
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
    return bytes;
}

std::optional<PlistValue> parsePlist(std::string_view xml, const std::string& nameForLog) {
    if (xml.size() > kMaxPlistBytes) {
        log("plist: %s is larger than %zu bytes", nameForLog.c_str(), kMaxPlistBytes);
        return std::nullopt;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!parsed) {
        log("plist: %s is not valid XML (%s at byte %td)", nameForLog.c_str(), parsed.description(),
            parsed.offset);
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "plist") != 0) {
        log("plist: %s has root <%s>, not <plist>", nameForLog.c_str(), root.name());
        return std::nullopt;
    }
    pugi::xml_node top;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            top = child;
            break;
        }
    }
    if (!top) {
        log("plist: %s has an empty <plist>", nameForLog.c_str());
        return std::nullopt;
    }
    Converter converter;
    PlistValue value = converter.convert(top, 1);
    if (!converter.error.empty()) {
        log("plist: %s: %s", nameForLog.c_str(), converter.error.c_str());
        return std::nullopt;
    }
    return value;
}

}  // namespace tarnel
