/*
 * Feeds small property lists, built as strings, to parsePlist and checks the value tree that comes
 * back. Good input is read through typed lookups that return a fallback when a key is missing or
 * holds another type. Bad input has to give an empty result and exactly one log line naming the
 * source, which is why those cases run under a log capture. The limits on nesting and size are
 * tested with generated documents, and the base64 decoder is also called directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarnel/base/Log.h"
#include "tarnel/platform/Plist.h"

namespace tarnel {
namespace {

// Redirects log lines into a vector for the lifetime of the object, then restores the earlier
// sink. The vector is declared first because the sink writes into it through this.
struct CapturedLog {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    ~CapturedLog() { setLogSink(previous); }
};

std::string wrap(const std::string& body) { return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>"; }

TEST(Plist, ReadsEveryValueKindInFileOrder) {
    const std::string xml = wrap(
        "<dict>"
        "<key>name</key><string>spark &amp; glow</string>"
        "<key>rate</key><real>12.5</real>"
        "<key>count</key><integer>-7</integer>"
        "<key>on</key><true/>"
        "<key>off</key><false/>"
        "<key>blob</key><data>aGVs\n bG8=</data>"
        "<key>when</key><date>2026-01-02T03:04:05Z</date>"
        "<key>list</key><array><integer>1</integer><dict><key>x</key><real>2</real></dict></array>"
        "</dict>");
    auto root = parsePlist(xml, "kinds.plist");
    // The assertion leaves the test on failure, so the lookups below never dereference an empty
    // result.
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->isDict());
    EXPECT_EQ(root->keys(), (std::vector<std::string>{"name", "rate", "count", "on", "off", "blob", "when", "list"}));
    EXPECT_EQ(root->getString("name"), "spark & glow");
    EXPECT_DOUBLE_EQ(root->getNumber("rate"), 12.5);
    EXPECT_DOUBLE_EQ(root->getNumber("count"), -7);
    EXPECT_TRUE(root->getBool("on"));
    // The fallback is true, so a false answer can only come from the stored value and not from a
    // failed lookup.
    EXPECT_FALSE(root->getBool("off", true));
    // The data element is broken by a newline and a space; both are skipped, and "aGVsbG8="
    // decodes to "hello".
    EXPECT_EQ(root->find("blob")->data(), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(root->find("when")->kind(), PlistValue::Kind::Date);
    const PlistValue* list = root->getArray("list");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_DOUBLE_EQ(list->items()[1].getNumber("x"), 2);
}

TEST(Plist, TypedLookupsFallBackOnMissingKeysAndOtherTypes) {
    auto root = parsePlist(wrap("<dict><key>s</key><string>3</string><key>n</key><real>4</real></dict>"), "t");
    ASSERT_TRUE(root);
    EXPECT_DOUBLE_EQ(root->getNumber("s", -1), -1);  // a string is no number
    EXPECT_EQ(root->getString("n", "none"), "none");
    EXPECT_DOUBLE_EQ(root->getNumber("missing", 9), 9);
    EXPECT_EQ(root->getDict("n"), nullptr);
    EXPECT_EQ(root->getArray("s"), nullptr);
    // The value 4 is not converted to true: a number is no boolean, so the default fallback of
    // false comes back.
    EXPECT_FALSE(root->getBool("n"));
}

TEST(Plist, LaterDuplicateKeyWins) {
    auto root = parsePlist(wrap("<dict><key>a</key><real>1</real><key>a</key><real>2</real></dict>"), "dup");
    ASSERT_TRUE(root);
    // The repeated key replaces the value in place and adds no second entry.
    EXPECT_EQ(root->size(), 1u);
    EXPECT_DOUBLE_EQ(root->getNumber("a"), 2);
}

TEST(Plist, BigDictsKeepFileOrderAndTheirLastValues) {
    // Enough keys that the dict is looked up through its index; every tenth key comes twice.
    std::string body = "<dict>";
    for (int i = 0; i < 300; ++i) body += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
    // Repeats k0, k10 and so on up to k290, 30 keys in all, with the value -1.
    for (int i = 0; i < 300; i += 10) body += "<key>k" + std::to_string(i) + "</key><integer>-1</integer>";
    auto root = parsePlist(wrap(body + "</dict>"), "big");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->size(), 300u);
    for (int i = 0; i < 300; ++i) {
        // A repeated key keeps the position of its first appearance, so k10 is still at index 10
        // although its value came last.
        EXPECT_EQ(root->keys()[i], "k" + std::to_string(i));
        EXPECT_DOUBLE_EQ(root->getNumber("k" + std::to_string(i)), i % 10 == 0 ? -1 : i);
    }
    EXPECT_EQ(root->find("k300"), nullptr);
    // A copy answers from its own values.
    PlistValue copy = *root;
    // Changing k5 in the copy must leave the original at 5, which would fail if the copied index
    // still led to the original's values.
    copy.insert("k5", PlistValue::makeNumber(55));
    EXPECT_DOUBLE_EQ(copy.getNumber("k5"), 55);
    EXPECT_DOUBLE_EQ(root->getNumber("k5"), 5);
}

// Builds depth arrays inside one another, the innermost empty, so only the nesting can make the
// parser refuse the text.
std::string nested(int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) body += "<array>";
    for (int i = 0; i < depth; ++i) body += "</array>";
    return wrap(body);
}

// Together with the "too deep by one" case below, this pins the limit from both sides:
// kMaxPlistDepth arrays pass, one more fails.
TEST(Plist, NestingUpToTheLimitIsRead) { EXPECT_TRUE(parsePlist(nested(kMaxPlistDepth), "deep")); }

struct BadCase {
    const char* what;
    std::string xml;
};

TEST(Plist, BadInputGivesNothingAndOneLogLine) {
    // Each text breaks one rule, and what names it in failure messages. The "huge" string alone
    // has kMaxPlistBytes characters, so the surrounding tags push the document over the limit.
    const BadCase cases[] = {
        {"not xml", "this is not xml <"},
        {"unclosed", "<plist><dict><key>a</key>"},
        {"wrong root", "<dict><key>a</key><real>1</real></dict>"},
        {"empty plist", "<plist></plist>"},
        {"unknown element", wrap("<dict><key>a</key><float>1</float></dict>")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"two keys in a row", wrap("<dict><key>a</key><key>b</key><real>1</real></dict>")},
        {"value without key", wrap("<dict><real>1</real></dict>")},
        {"bad real", wrap("<dict><key>a</key><real>1.2.3</real></dict>")},
        {"infinite real", wrap("<dict><key>a</key><real>inf</real></dict>")},
        {"bad integer", wrap("<array><integer>seven</integer></array>")},
        {"bad base64", wrap("<array><data>ab$d</data></array>")},
        {"nesting bomb", nested(100000)},
        {"too deep by one", nested(kMaxPlistDepth + 1)},
        {"huge", wrap("<string>" + std::string(kMaxPlistBytes, 'x') + "</string>")},
    };
    for (const BadCase& bad : cases) {
        // A new capture per case keeps the line count separate; one shared by the loop would hold
        // two lines at the second case.
        CapturedLog log;
        EXPECT_FALSE(parsePlist(bad.xml, "bad.plist")) << bad.what;
        ASSERT_EQ(log.lines.size(), 1u) << bad.what;
        EXPECT_NE(log.lines[0].find("bad.plist"), std::string::npos) << bad.what;
    }
}

TEST(Plist, Base64IgnoresWhitespaceAndRejectsStrayCharacters) {
    EXPECT_EQ(decodeBase64("TWFu"), (std::vector<uint8_t>{'M', 'a', 'n'}));
    // Without its whitespace this is "TWE=", two bytes and one padding sign.
    EXPECT_EQ(decodeBase64(" TW\nE= "), (std::vector<uint8_t>{'M', 'a'}));
    // Missing padding is accepted: two characters carry 12 bits, enough for one byte.
    EXPECT_EQ(decodeBase64("TQ"), (std::vector<uint8_t>{'M'}));
    // Nothing but whitespace may follow the padding, so two joined encodings are refused and not
    // decoded as one.
    EXPECT_FALSE(decodeBase64("TQ==TQ=="));
    EXPECT_FALSE(decodeBase64("T-Q"));
}

}  // namespace
}  // namespace tarnel
