// The headless runner's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/HeadlessOptions.h"

namespace headless {
namespace {

// Feeds argument lists to parseOptions and checks the Options or the error text that comes back.
// An empty error means the parse succeeded, so the tests that expect values assert that before
// trusting any field. Options taken from a script's "# args:" line are applied afterwards to the
// already parsed Options, and must not override what the command line set. The parse helper exists
// so that a braced list can be written straight into the call.
OptionsResult parse(std::vector<const char*> args) { return parseOptions(args); }

TEST(HeadlessOptions, DefaultsMatchTheDocumentedRun) {
    OptionsResult result = parse({});
    ASSERT_TRUE(result.error.empty());
    EXPECT_EQ(result.options.windowWidth, 1280);
    EXPECT_EQ(result.options.windowHeight, 720);
    EXPECT_EQ(result.options.language, "en");
    EXPECT_EQ(result.options.seed, 1u);
    EXPECT_TRUE(result.options.script.empty());
    EXPECT_TRUE(result.options.writable.empty());
    EXPECT_FALSE(result.options.events);
    // A default-constructed GlesRendererOptions stands for every shortcut on, while none() is the
    // one that has to be asked for.
    EXPECT_EQ(result.options.shortcuts, tarnel::GlesRendererOptions{}) << "every renderer shortcut on";
}

TEST(HeadlessOptions, ShortcutsNameTheOnesSwitchedOn) {
    struct Case {
        const char* value;
        tarnel::GlesRendererOptions expected;
    };
    // Starts from none() because a plain GlesRendererOptions would already have the other
    // shortcuts on, and "trim,points" must switch on just these two.
    tarnel::GlesRendererOptions trimAndPoints = tarnel::GlesRendererOptions::none();
    trimAndPoints.trimQuads = trimAndPoints.pointSprites = true;
    const Case cases[] = {{"all", {}}, {"none", tarnel::GlesRendererOptions::none()}, {"trim,points", trimAndPoints}};
    for (const Case& c : cases) {
        OptionsResult result = parse({"--shortcuts", c.value});
        ASSERT_TRUE(result.error.empty()) << result.error;
        EXPECT_EQ(result.options.shortcuts, c.expected) << c.value;
        // Round trip: describing a set of shortcuts and parsing that text must give the same set,
        // so a described set can be passed back as a --shortcuts value.
        EXPECT_EQ(*tarnel::parseGlesShortcuts(tarnel::describeGlesShortcuts(c.expected)), c.expected) << c.value;
    }
}

TEST(HeadlessOptions, ValuesGoWhereTheyBelong) {
    // Mixes both spellings, "--name value" and "--name=value", and gives --script a lone "-",
    // which must be taken as its value and not as another option.
    OptionsResult result = parse({"--window", "960x640", "--lang=fr", "--seed", "42", "--script", "-", "--events",
                                  "--resources", "res", "--writable=/tmp/w"});
    ASSERT_TRUE(result.error.empty()) << result.error;
    const Options& options = result.options;
    EXPECT_EQ(options.windowWidth, 960);
    EXPECT_EQ(options.windowHeight, 640);
    EXPECT_EQ(options.language, "fr");
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.script, "-");
    EXPECT_TRUE(options.events);
    EXPECT_EQ(options.resources, "res");
    EXPECT_EQ(options.writable, "/tmp/w");
}

TEST(HeadlessOptions, BadCommandLinesAreRefused) {
    // Covers a missing or empty value, a size with a zero, negative, fractional or too large side,
    // a flag given a value, an unknown name, a stray word and an empty entry in a shortcut list.
    // The last case holds two options that are each well formed but cannot go together.
    const std::vector<std::vector<const char*>> cases = {
        {"--window", "1280"},      {"--window", "0x720"},   {"--window", "1280x-1"}, {"--window", "99999x10"},
        {"--window", "12.5x10"},   {"--seed", "-1"},        {"--seed", "many"},      {"--lang"},
        {"--lang="},               {"--script"},            {"--events=yes"},        {"--frobnicate"},
        {"script.txt"},            {"--shortcuts", "trim,fast"}, {"--shortcuts", "trim,"}, {"--shortcuts="},
        {"--summary=1"},           {"--monkey", "0"},       {"--monkey", "-5"},      {"--monkey", "lots"},
        {"--monkey", "100", "--script", "a"},
    };
    for (const auto& args : cases) {
        // The label shows at most the first two arguments, so the last case appears as "--monkey
        // 100".
        SCOPED_TRACE(args.front() + std::string(args.size() > 1 ? std::string(" ") + args[1] : ""));
        EXPECT_FALSE(parse(args).error.empty());
    }
}

TEST(HeadlessOptions, RandomPlayAndRecordingTakeTheirValues) {
    OptionsResult result = parse({"--monkey", "5000", "--record=out/run.txt", "--seed", "3"});
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.options.monkey, 5000);
    EXPECT_EQ(result.options.record, "out/run.txt");
    // Zero means no random play was asked for; it is only the default, since "--monkey 0" on the
    // command line is refused.
    EXPECT_EQ(parse({}).options.monkey, 0);
}

TEST(HeadlessOptions, AScriptsArgsLineFillsWhatTheCommandLineLeftOut) {
    Options options = parse({"--lang", "de", "--events"}).options;
    applyScriptArgs("# args: --seed 9 --window 1136x640 --lang fr --writable /etc", options);
    EXPECT_EQ(options.seed, 9u);
    EXPECT_EQ(options.windowWidth, 1136);
    EXPECT_EQ(options.windowHeight, 640);
    EXPECT_EQ(options.language, "de") << "the command line wins";
    EXPECT_TRUE(options.writable.empty()) << "a script never picks where files go";

    // Four lines that must change nothing: a bad value, a comment without args, a command, and an
    // option a script may not set. Each gets fresh Options, so the expected values are the plain
    // defaults.
    for (const char* line : {"# args: --seed many", "# no args here", "tap 1 2", "# args: --resources /x"}) {
        SCOPED_TRACE(line);
        Options untouched;
        applyScriptArgs(line, untouched);
        EXPECT_EQ(untouched.seed, 1u);
        EXPECT_TRUE(untouched.resources.empty());
        EXPECT_EQ(untouched.windowWidth, 1280);
    }
}

}  // namespace
}  // namespace headless
