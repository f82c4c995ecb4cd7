// Reading XML property lists with the browser's DOMParser: the element tree comes back as
// JSON and is read with the same rules as the native reader.
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "tarnel/base/Log.h"
#include "tarnel/platform/Plist.h"
#include "tarnel/platform/web/WebBridge.h"

namespace tarnel {
namespace {

// An element is [name, first text, [children]].
class Converter {
public:
    // Holds the first failure; while it is empty, conversion has succeeded so far. The loops stop
    // as soon as it is set, and parsePlist then drops the partial value.
    std::string error;

    // Depth counts from 1 for the value directly inside <plist>, and containers pass depth + 1 to
    // their children. The limit is tested before the node is read, because wellShaped does not
    // look at everything below it.
    PlistValue convert(const nlohmann::json& node, int depth) {
        if (depth > kMaxPlistDepth) return fail("nesting deeper than " + std::to_string(kMaxPlistDepth));
        const std::string name = node.at(0).get<std::string>();
        const std::string text = node.at(1).get<std::string>();
        const nlohmann::json& children = node.at(2);
        if (name == "dict") return convertDict(children, depth);
        if (name == "array") {
            PlistValue array = PlistValue::makeArray();
            for (const auto& child : children) {
                if (!error.empty()) break;
                array.append(convert(child, depth + 1));
            }
            return array;
        }
        if (name == "string") return PlistValue::makeString(text);
        if (name == "date") return PlistValue::makeString(text, PlistValue::Kind::Date);
        if (name == "true") return PlistValue::makeBoolean(true);
        if (name == "false") return PlistValue::makeBoolean(false);
        if (name == "real" || name == "integer") {
            const bool integer = name[0] == 'i';
            const auto number = parsePlistNumber(text);
            if (!number) return fail("bad number '" + text + "'");
            // Truncation goes towards zero, so an integer element holding 2.7 becomes 2 and one
            // holding -2.7 becomes -2, while a real keeps its fraction.
            return PlistValue::makeNumber(integer ? std::trunc(*number) : *number,
                                          integer ? PlistValue::Kind::Integer : PlistValue::Kind::Real);
        }
        if (name == "data") {
            auto bytes = decodeBase64(text);
            if (!bytes) return fail("bad base64 data");
            return PlistValue::makeData(std::move(*bytes));
        }
        return fail("unknown element <" + name + ">");
    }

private:
    // Later messages are ignored so that the log names the original cause. The empty value
    // returned is only a filler, since the error makes parsePlist return nothing.
    PlistValue fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return {};
    }

    // Children must alternate between a key and its value. The optional holds a key still waiting
    // for its value, so two keys in a row, a value without a key and a key at the end are each
    // refused.
    PlistValue convertDict(const nlohmann::json& children, int depth) {
        PlistValue dict = PlistValue::makeDict();
        std::optional<std::string> key;
        for (const auto& child : children) {
            if (!error.empty()) break;
            const std::string name = child.at(0).get<std::string>();
            if (name == "key") {
                if (key) return fail("key '" + *key + "' has no value");
                key = child.at(1).get<std::string>();
                continue;
            }
            if (!key) return fail("<" + name + "> without a key in a dict");
            dict.insert(std::move(*key), convert(child, depth + 1));
            // A moved-from optional still counts as holding a value, so without this reset the
            // next key would be reported as following one that has no value.
            key.reset();
        }
        if (key && error.empty()) return fail("key '" + *key + "' has no value");
        return dict;
    }
};

// Once this holds, the at() and get() calls in the converter cannot throw for a missing entry or a
// wrong type.
bool isElement(const nlohmann::json& node) {
    return node.is_array() && node.size() == 3 && node[0].is_string() && node[1].is_string() && node[2].is_array();
}

// Checked as deep as the converter goes; it refuses what lies deeper before reading it.
bool wellShaped(const nlohmann::json& node, int depth) {
    if (!isElement(node)) return false;
    // Both walks give the first child of the root depth 1, so this check reaches one level past
    // the last one the converter accepts. Stopping here also bounds the recursion on deeply nested
    // input.
    if (depth > kMaxPlistDepth + 1) return true;
    for (const auto& child : node[2]) {
        if (!wellShaped(child, depth + 1)) return false;
    }
    return true;
}

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view xml, const std::string& nameForLog) {
    if (xml.size() > kMaxPlistBytes) {
        log("plist: %s is larger than %zu bytes", nameForLog.c_str(), kMaxPlistBytes);
        return std::nullopt;
    }
    char* tree = tarnel_web_xml_tree(xml.data(), xml.size());
    if (!tree) {
        log("plist: %s could not be read (out of memory)", nameForLog.c_str());
        return std::nullopt;
    }
    // The false argument turns exceptions off, so malformed text comes back as a discarded value.
    // The parsed tree has its own copy of the text, which lets the buffer be freed at once.
    const nlohmann::json parsed = nlohmann::json::parse(tree, nullptr, false);
    std::free(tree);
    if (parsed.is_discarded() || !parsed.is_object()) {
        log("plist: %s could not be read", nameForLog.c_str());
        return std::nullopt;
    }
    if (parsed.contains("error")) {
        log("plist: %s is not valid XML (%s)", nameForLog.c_str(), parsed["error"].dump().c_str());
        return std::nullopt;
    }
    const nlohmann::json& root = parsed["root"];
    if (!wellShaped(root, 0)) {
        log("plist: %s could not be read", nameForLog.c_str());
        return std::nullopt;
    }
    if (root[0] != "plist") {
        log("plist: %s has root <%s>, not <plist>", nameForLog.c_str(), root[0].get<std::string>().c_str());
        return std::nullopt;
    }
    if (root[2].empty()) {
        log("plist: %s has an empty <plist>", nameForLog.c_str());
        return std::nullopt;
    }
    Converter converter;
    // Only the first child of the root is converted; further ones are checked for shape and then
    // ignored.
    PlistValue value = converter.convert(root[2][0], 1);
    if (!converter.error.empty()) {
        log("plist: %s: %s", nameForLog.c_str(), converter.error.c_str());
        return std::nullopt;
    }
    return value;
}

}  // namespace tarnel
