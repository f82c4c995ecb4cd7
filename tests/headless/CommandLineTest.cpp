// The word walking both programs' command lines share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/CommandLine.h"

namespace headless {
namespace {

// Each word as "name|value" ("name" alone when it takes none), values taken for "--" words.
std::vector<std::string> walk(std::vector<const char*> args) {
    std::vector<std::string> seen;
    CommandLine line(args);
    while (line.next()) {
        // The name is copied into a string because the value is appended to it.
        std::string entry(line.name());
        // Every "--" word asks for a value, so a following plain word is consumed and does not
        // appear as an entry.
        if (line.name().starts_with("--")) entry += "|" + std::string(line.takeValue());
        seen.push_back(entry);
    }
    return seen;
}

TEST(CommandLine, SplitsNamesFromValues) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(walk({"--lang", "fr", "--seed=4"}), (Words{"--lang|fr", "--seed|4"}));
    EXPECT_EQ(walk({"--script=a=b"}), (Words{"--script|a=b"}));
    EXPECT_EQ(walk({"--writable="}), (Words{"--writable|"}));
    // A single dash is not split at "=", and a last word with nothing after it gets an empty
    // value.
    EXPECT_EQ(walk({"-h=x", "--lang"}), (Words{"-h=x", "--lang|"}));
    // A null word is not taken as a value; it becomes an entry with an empty name.
    EXPECT_EQ(walk({"--lang", nullptr, "--seed"}), (Words{"--lang|", "", "--seed|"}));
}

TEST(CommandLine, WindowSizesWithinTheImageLimit) {
    const auto size = parseWindowSize("960x640");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 960);
    EXPECT_EQ(size->height, 640);
    for (const char* bad : {"960", "0x640", "960x-1", "99999x10", "12.5x10", "x10", "10x", " 10x10"}) {
        EXPECT_FALSE(parseWindowSize(bad)) << bad;
    }
    // find() returning 0 means that the message starts with this text.
    EXPECT_EQ(windowSizeError("12").find("--window wants WIDTHxHEIGHT"), 0u);
    // A negative number is refused and not wrapped to a huge unsigned one.
    EXPECT_FALSE(wholeNumber<uint64_t>("-1"));
    EXPECT_EQ(wholeNumber<uint64_t>("42"), 42u);
}

}  // namespace
}  // namespace headless
