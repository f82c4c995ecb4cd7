// Reading XML property lists with pugixml.
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <utility>

#include "tarnel/base/Log.h"
#include "tarnel/platform/Plist.h"

namespace tarnel {
namespace {

// Converts one element; sets `error` (and returns an empty value) when the element is not plist.
class Converter {
public:
    // Holds the first failure and doubles as the stop signal for the child loops. Check it after
    // convert(), because the empty value returned on failure looks just like a valid empty string.
    std::string error;

    PlistValue convert(const pugi::xml_node& node, int depth) {
        // The top value has depth 1, so 64 nested levels pass and the 65th fails. This bounds the
        // recursion through arrays and dicts.
        if (depth > kMaxPlistDepth) return fail("nesting deeper than " + std::to_string(kMaxPlistDepth));
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return convertDict(node, depth);
        if (std::strcmp(name, "array") == 0) {
            PlistValue array = PlistValue::makeArray();
            for (pugi::xml_node child = node.first_child(); child && error.empty(); child = child.next_sibling()) {
                // Stray text between elements is skipped, not treated as an error.
                if (child.type() != pugi::node_element) continue;
                array.append(convert(child, depth + 1));
            }
            return array;
        }
        // child_value() gives "" for an element without text, so an empty <string> is valid, while
        // an empty <real> fails as a bad number.
        if (std::strcmp(name, "string") == 0) return PlistValue::makeString(node.child_value());
        if (std::strcmp(name, "date") == 0) return PlistValue::makeString(node.child_value(), PlistValue::Kind::Date);
        if (std::strcmp(name, "true") == 0) return PlistValue::makeBoolean(true);
        if (std::strcmp(name, "false") == 0) return PlistValue::makeBoolean(false);
        if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
            // Only two names reach this point, so the first letter tells them apart. An integer
            // written with a fraction is cut towards zero: "-2.7" becomes -2.
            const bool integer = name[0] == 'i';
            const auto number = parsePlistNumber(node.child_value());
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
        // Holds a key that is waiting for its value. Keys and values must alternate: two keys in a
        // row, a value without a key or a key left at the end each fail.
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
            // Moving the string out leaves the optional engaged, so without this reset the next
            // key would be reported as following one with no value.
            key.reset();
        }
        if (key && error.empty()) return fail("key '" + *key + "' has no value");
        return dict;
    }
};

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view xml, const std::string& nameForLog) {
    // Tested before parsing, so oversized input costs no parsing work; exactly 16777216 bytes
    // pass.
    if (xml.size() > kMaxPlistBytes) {
        log("plist: %s is larger than %zu bytes", nameForLog.c_str(), kMaxPlistBytes);
        return std::nullopt;
    }
    pugi::xml_document document;
    // load_buffer() parses a copy of its own, so xml is not modified, and the explicit size means
    // it needs no terminator.
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!parsed) {
        log("plist: %s is not valid XML (%s at byte %td)", nameForLog.c_str(), parsed.description(),
            parsed.offset);
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    // A document without a root element gives a null node, whose name is "", so it fails here as
    // well.
    if (std::strcmp(root.name(), "plist") != 0) {
        log("plist: %s has root <%s>, not <plist>", nameForLog.c_str(), root.name());
        return std::nullopt;
    }
    // Takes the first element under <plist>; later siblings are ignored. With no element there,
    // top stays null and is reported below.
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
