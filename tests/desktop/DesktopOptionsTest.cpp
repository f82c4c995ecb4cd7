// The player's command line and what it takes from the environment.
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/DesktopEnvironment.h"
#include "app/desktop/DesktopOptions.h"
#include "engine/PlatformTestSupport.h"

namespace {

using desktop::DesktopOptions;
using desktop::parseDesktopOptions;

// Runs the parser with a known language and data folder as defaults, so a test can tell whether a
// default survived or an argument replaced it. The other fields keep the values DesktopOptions
// gives them.
desktop::DesktopOptionsResult parse(std::vector<const char*> args) {
    DesktopOptions defaults;
    defaults.language = "de";
    defaults.writable = "/home/kid/.local/share/belvaro";
    return parseDesktopOptions(args, defaults);
}

TEST(DesktopOptions, ValuesAndDefaults) {
    const auto none = parse({});
    ASSERT_EQ(none.error, "");
    // The window size is not set by parse(), so these two lines pin down the defaults of
    // DesktopOptions itself.
    EXPECT_EQ(none.options.windowWidth, 1136);
    EXPECT_EQ(none.options.windowHeight, 640);
    EXPECT_EQ(none.options.language, "de");
    EXPECT_EQ(none.options.writable, "/home/kid/.local/share/belvaro");

    // Mixes both spellings, a value as the next argument and a value after an equals sign. A lone
    // dash must pass as a value for --script, and --events stands without one.
    const auto all = parse({"--window", "800x600", "--lang=fr", "--writable", "/tmp/w", "--resources=/r",
                            "--script", "-", "--events"});
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(all.options.windowWidth, 800);
    EXPECT_EQ(all.options.windowHeight, 600);
    EXPECT_EQ(all.options.language, "fr");
    EXPECT_EQ(all.options.writable, "/tmp/w");
    EXPECT_EQ(all.options.resources, "/r");
    EXPECT_EQ(all.options.script, "-");
    EXPECT_TRUE(all.options.events);
}

// Each refusal must name the option and say what was expected.
TEST(DesktopOptions, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The window cases cover a missing height, a zero width and a width that is too large. An
    // empty value after the equals sign counts as missing, and -4 is read as the value of --seed
    // before it is refused.
    const Case cases[] = {
        {{"--window", "12"}, "--window wants WIDTHxHEIGHT"},
        {{"--window", "0x600"}, "--window wants WIDTHxHEIGHT"},
        {{"--window", "99999x600"}, "--window wants WIDTHxHEIGHT"},
        {{"--lang"}, "--lang needs a value"},
        {{"--writable="}, "--writable needs a value"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--events=yes"}, "--events takes no value"},
        {{"--seed", "-4"}, "--seed wants a whole number"},
        {{"--record"}, "--record needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Looks for the text anywhere in the error, so the full message may say more around it.
        EXPECT_NE(parse(c.args).error.find(c.error), std::string::npos) << parse(c.args).error;
    }
}

TEST(DesktopOptions, ASessionIsSeededAndRecordedAsAsked) {
    const auto none = parse({});
    // The seed is optional, so leaving it out differs from giving any number, 0 included.
    EXPECT_FALSE(none.options.seed.has_value()) << "a new seed each session";
    EXPECT_TRUE(none.options.record.empty());
    const auto both = parse({"--seed=77", "--record", "/tmp/session.txt"});
    ASSERT_EQ(both.error, "");
    EXPECT_EQ(both.options.seed, 77u);
    EXPECT_EQ(both.options.record, "/tmp/session.txt");
}

TEST(DesktopOptions, TheHelpSaysWhereTheSessionRecordingIs) {
    // The folder is passed in, so the help must show full paths built from it rather than fixed
    // ones.
    const std::string help = desktop::desktopUsageText("/home/kid/.local/share/belvaro");
    EXPECT_NE(help.find("/home/kid/.local/share/belvaro/last-session.txt"), std::string::npos) << help;
    EXPECT_NE(help.find("/home/kid/.local/share/belvaro/previous-session.txt"), std::string::npos) << help;
}

TEST(DesktopEnvironment, LanguageFromTheLocale) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The code is the part before an underscore or a dot, in lower case: DE_at gives de. Locales
    // that name no language, an empty or null one, and one that starts with a digit fall back to
    // en.
    const Case cases[] = {{"fr_FR.UTF-8", "fr"}, {"DE_at", "de"}, {"es", "es"}, {"pt.UTF-8", "pt"},
                          {"C", "en"},           {"C.UTF-8", "en"}, {"POSIX", "en"}, {"", "en"}, {nullptr, "en"},
                          {"1x_YY", "en"}};
    // A null pointer must not be streamed as text, hence the word printed in its place.
    for (const Case& c : cases) EXPECT_EQ(desktop::languageFromLocale(c.locale), c.code) << (c.locale ? c.locale : "unset");
}

TEST(DesktopEnvironment, TheDataFolderFollowsXdg) {
    EXPECT_EQ(desktop::userDataFolder("/data", "/home/kid"), "/data/belvaro");
    // A relative data path is ignored and the home folder is used, just as when it is unset.
    EXPECT_EQ(desktop::userDataFolder("relative/path", "/home/kid"), "/home/kid/.local/share/belvaro");
    EXPECT_EQ(desktop::userDataFolder(nullptr, "/home/kid"), "/home/kid/.local/share/belvaro");
    // With neither path known the base folder is left open, and only the ending is checked.
    EXPECT_TRUE(desktop::userDataFolder(nullptr, nullptr).ends_with("/belvaro"));

    tarnel::testing::TempDir dir;
    // Two levels are asked for at once, so missing parents have to be created too.
    EXPECT_TRUE(desktop::ensureFolder(dir.str() + "/a/b"));
    dir.write("file", std::string("x"));
    tarnel::testing::CapturedLog log;
    // A plain file already has this name, so no folder can be made. The log capture starts after
    // the successful call and counts only the line from this failure.
    EXPECT_FALSE(desktop::ensureFolder(dir.str() + "/file"));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(DesktopEnvironment, ResourcesComeFromTheBuildThenTheRepository) {
    tarnel::testing::TempDir built;
    tarnel::testing::TempDir source;
    using Folders = std::vector<std::string>;
    // The build folder comes first when both exist. A missing one is left out, and the same folder
    // given twice is listed once.
    EXPECT_EQ(desktop::resourceFolders(built.str(), source.str()), (Folders{built.str(), source.str()}));
    EXPECT_EQ(desktop::resourceFolders(built.str() + "/none", source.str()), (Folders{source.str()}));
    EXPECT_EQ(desktop::resourceFolders(built.str(), built.str()), (Folders{built.str()}));
    // When neither exists the first is still returned, so the list is not empty.
    EXPECT_EQ(desktop::resourceFolders("/no/a", "/no/b"), (Folders{"/no/a"}));
}

}  // namespace
