/*
 * Checks the key-value settings store against real files in a temporary folder. Most tests write
 * or flush the settings file, call reset() to drop what the store holds in memory, and then read
 * again, so that the values come from disk. The store is a process-wide singleton that loads its
 * file on first use, so the fixture points it at a fresh folder before each test and resets it
 * afterwards. Damage is treated on three levels: text that is no JSON object loses everything, an
 * unreadable value loses only its key, and a valid value of a foreign type is carried along
 * untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "PlatformTestSupport.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/UserDefault.h"

namespace tarnel {
namespace {

using testing::CapturedLog;
using testing::CapturedTrace;
using testing::TempDir;

// Gives each test an empty folder and a store with nothing in memory. Both singletons outlive a
// test, so whatever one test leaves in them would otherwise leak into the next.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().reset();
        FileUtils::instance().setWritablePath(dir.str());
        // Comes after the path is set, so the first read or write of the test loads from the new
        // folder.
        settings.reset();
    }
    // Runs before the fixture's members are destroyed, so the singletons let go of the folder
    // while it still exists.
    void TearDown() override {
        settings.reset();
        FileUtils::instance().reset();
    }

    UserDefault& settings = UserDefault::instance();
    TempDir dir;
};

TEST_F(UserDefaultTest, ValuesKeepTheirTypeThroughAFlushAndAReload) {
    settings.setBoolForKey("soundOff", true);
    settings.setIntegerForKey("stars", -42);
    settings.setFloatForKey("volume", 0.1f);
    // A whole float must be saved as 3.0. Saved as 3, it would come back as an integer and
    // getFloatForKey would return its default.
    settings.setFloatForKey("whole", 3.0f);
    // Holds a letter outside ASCII, quotes and a backslash, so both the escaping and the UTF-8
    // text have to survive the trip.
    settings.setStringForKey("name", "Zoë \"the\" \\ kid");
    ASSERT_TRUE(settings.flush());

    // Parses the file with the JSON library rather than the store, so a mistake shared by the
    // store's writer and reader cannot hide.
    const auto stored = nlohmann::json::parse(dir.read(UserDefault::kFileName));
    EXPECT_TRUE(stored["soundOff"].is_boolean());
    EXPECT_TRUE(stored["stars"].is_number_integer());
    EXPECT_TRUE(stored["volume"].is_number_float());
    EXPECT_TRUE(stored["whole"].is_number_float());
    EXPECT_TRUE(stored["name"].is_string());

    // From here on the values can only come from the file.
    settings.reset();
    EXPECT_TRUE(settings.getBoolForKey("soundOff"));
    EXPECT_EQ(settings.getIntegerForKey("stars"), -42);
    EXPECT_EQ(settings.getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(settings.getFloatForKey("whole"), 3.0f);
    // The value is 3.0, yet the integer getter does not convert it and gives the default, 7.
    EXPECT_EQ(settings.getIntegerForKey("whole", 7), 7);
    EXPECT_EQ(settings.getStringForKey("name"), "Zoë \"the\" \\ kid");
}

// Getters never convert: not an integer to a float, not a bool to 1, not the text "1" to a number.
// Each default differs from what a conversion would give, so a conversion would show.
TEST_F(UserDefaultTest, AValueOfAnotherTypeReadsAsTheDefault) {
    settings.setIntegerForKey("int", 3);
    settings.setFloatForKey("float", 2.5f);
    settings.setBoolForKey("bool", true);
    settings.setStringForKey("string", "1");

    EXPECT_EQ(settings.getBoolForKey("int", false), false);
    EXPECT_EQ(settings.getFloatForKey("int", -1.f), -1.f);
    EXPECT_EQ(settings.getStringForKey("int", "d"), "d");
    EXPECT_EQ(settings.getIntegerForKey("float", -1), -1);
    EXPECT_EQ(settings.getIntegerForKey("bool", -1), -1);
    EXPECT_EQ(settings.getIntegerForKey("string", -1), -1);
    EXPECT_EQ(settings.getBoolForKey("string", false), false);
    EXPECT_EQ(settings.getIntegerForKey("absent", 9), 9);
}

// Each set gives one trace line, also when the key was set before. A whole float keeps its
// decimal, as in 1.0, and a string is written as a JSON literal with its quotes escaped.
TEST_F(UserDefaultTest, EverySetIsTracedWithItsValue) {
    CapturedTrace trace;
    settings.setBoolForKey("soundOff", true);
    settings.setBoolForKey("soundOff", false);
    settings.setIntegerForKey("stars", -5);
    settings.setFloatForKey("volume", 0.5f);
    settings.setFloatForKey("volume", 1.f);
    settings.setStringForKey("name", "a \"b\"");
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"setting soundOff true", "setting soundOff false",
                                                     "setting stars -5", "setting volume 0.5", "setting volume 1.0",
                                                     "setting name \"a \\\"b\\\"\""}));
}

// JSON has no way to write NaN or infinity. A refused set logs one line and leaves the earlier
// value in place, both in memory and in the saved file.
TEST_F(UserDefaultTest, ANonFiniteFloatIsRefused) {
    settings.setFloatForKey("volume", 0.25f);
    CapturedLog log;
    settings.setFloatForKey("volume", std::nanf(""));
    settings.setFloatForKey("volume", INFINITY);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(settings.getFloatForKey("volume"), 0.25f);
    ASSERT_TRUE(settings.flush());
    settings.reset();
    EXPECT_EQ(settings.getFloatForKey("volume"), 0.25f);
}

// The folder starts empty, as on a first launch. Reading gives the default and must neither
// complain nor create the file.
TEST_F(UserDefaultTest, AMissingFileIsAnEmptyStoreWithoutALogLine) {
    CapturedLog log;
    EXPECT_EQ(settings.getIntegerForKey("stars", 4), 4);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(dir.exists(UserDefault::kFileName));
}

TEST_F(UserDefaultTest, OnlyAFileThatIsNotAJsonObjectIsCorruptAndItIsSetAsideWhenReplaced) {
    // The frame around the values is broken here, not just a value: a missing brace, a trailing
    // comma, text after the end, a key that is no proper string, or a missing colon. Several
    // entries also hold NaN, to show that salvaging single values does not rescue such a file. The
    // last four are valid JSON but not objects.
    const std::vector<std::string> corrupt = {
        "",
        "{\"stars\": 3",
        "{\"stars\": 3, \"bad\": NaN",
        "{\"stars\": 3,}",
        "{\"stars\": 3, \"name\": \"cut short}",
        "{\"stars\": 3} trailing",
        "{\"stars\": NaN} {",
        "{stars: 3}",
        "{\"stars\" 3, \"x\": NaN}",
        "{\"bad \\u12\": 3, \"x\": NaN}",
        "\x89PNG\r\n\x1a\n garbage",
        "[1, 2, 3]",
        "\"just a string\"",
        "42",
        "null",
    };
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(text);
        dir.write(UserDefault::kFileName, text);
        // Removes the copy from the previous round, so the check after the flush cannot pass on an
        // old one.
        std::filesystem::remove(dir.path() / UserDefault::kCorruptFileName);
        settings.reset();
        CapturedLog log;
        // The first read loads the file and logs the corruption. The second finds the store
        // already loaded, so the count stays at one line.
        EXPECT_EQ(settings.getIntegerForKey("stars", -1), -1);
        EXPECT_EQ(settings.getFloatForKey("volume", -1.f), -1.f);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(dir.read(UserDefault::kFileName), text) << "nothing is written before a flush";

        // The flush has to move the bad text aside before the new file takes its name, or the
        // player's only copy would be lost.
        settings.setIntegerForKey("stars", 5);
        ASSERT_TRUE(settings.flush());
        EXPECT_EQ(dir.read(UserDefault::kCorruptFileName), text) << "what was there is kept aside";
        settings.reset();
        EXPECT_EQ(settings.getIntegerForKey("stars"), 5);
        // No second line: the file that replaced the corrupt one loads without complaint.
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

// One value the parser refuses, among good ones (as a hand edit or another program may leave).
TEST_F(UserDefaultTest, AnUnreadableValueCostsOnlyItsKeyAndTheFileIsKeptAside) {
    // One mebibyte of text, used below in a string with a bad escape, to prove that the log line
    // does not quote a value in full.
    const std::string huge(1 << 20, 'z');
    // Numbers too large for a double, such as 1e400 or a 1 with 400 zeros; words and number forms
    // JSON does not have; nothing at all; mismatched brackets; broken escapes; and two values in a
    // row. The number or NaN may also sit deep inside a list or object, and then the whole outer
    // value counts as unreadable.
    const std::vector<std::string> unreadable = {
        "1e400", "-1e400", "NaN", "nan", "-Infinity", "1" + std::string(400, '0'), "tru", "", "0x10", "01",
        "[1, NaN]", "{\"a\": {\"b\": [1e999]}}", "[1, 2}", "\"" + huge + "\\q\"", "\"bad \\u12\"", "3 4",
        // Valid, but nested past any setting: writing it back would recurse once a level.
        std::string(65, '[') + std::string(65, ']'), std::string(200000, '[') + std::string(200000, ']'),
    };
    for (const std::string& value : unreadable) {
        // Cut to 40 characters, since some of the values are huge.
        SCOPED_TRACE(value.substr(0, 40));
        // The place matters because the end of a bad value must be found from what follows it: a
        // comma when it is first or in the middle, the closing brace when it is last.
        for (const std::string where : {"first", "middle", "last"}) {
            SCOPED_TRACE(where);
            std::string text = "{\n";
            if (where == "first") text += "\t\"bad\": " + value + ",\n";
            // The good neighbours hold commas, brackets and an escaped quote inside strings. A
            // search for the next comma or brace that ignored strings would cut them in the wrong
            // place.
            text += "\t\"stars\": 3,\n\t\"name\": \"a, b } [\\\"\",\n";
            if (where == "middle") text += "\t\"bad\":" + value + " ,\n";
            text += "\t\"future\": {\"x\": [1, {\"y\": \"}\"}]},\n\t\"volume\": 0.5";
            if (where == "last") text += ",\n\t\"bad\": " + value;
            text += "\n}\n";
            dir.write(UserDefault::kFileName, text);
            std::filesystem::remove(dir.path() / UserDefault::kCorruptFileName);
            settings.reset();
            CapturedLog log;
            EXPECT_EQ(settings.getIntegerForKey("stars"), 3);
            EXPECT_EQ(settings.getStringForKey("name"), "a, b } [\"");
            EXPECT_EQ(settings.getFloatForKey("volume"), 0.5f);
            // The bad key gives the default for whichever type is asked, though hasValueForKey
            // still reports it as present.
            EXPECT_EQ(settings.getFloatForKey("bad", -1.f), -1.f);
            EXPECT_EQ(settings.getBoolForKey("bad", true), true);
            EXPECT_TRUE(settings.hasValueForKey("bad")) << "there, but of no type";
            EXPECT_FALSE(settings.hasValueForKey("absent"));
            // One line for the one bad key, however many reads came before.
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find("settings: bad in UserDefault.json holds an unreadable value"), std::string::npos)
                << log.lines[0];
            // Holds for the mebibyte string too, so the line can only carry a short piece of the
            // value.
            EXPECT_LT(log.lines[0].size(), 300u);
            EXPECT_EQ(dir.read(UserDefault::kFileName), text) << "nothing is written before a flush";

            settings.setBoolForKey("soundOff", true);
            ASSERT_TRUE(settings.flush());
            EXPECT_EQ(dir.read(UserDefault::kCorruptFileName), text) << "what was there is kept aside";
            const auto stored = nlohmann::json::parse(dir.read(UserDefault::kFileName));
            // The unreadable value is saved as null: its key stays, and the new file is valid
            // JSON. The nested "future" value, which the store has no type for, comes through
            // whole. Comparing parsed values leaves key order and spacing out of it.
            EXPECT_EQ(stored, nlohmann::json::parse(R"({"stars": 3, "name": "a, b } [\"", "volume": 0.5,
                                                        "future": {"x": [1, {"y": "}"}]}, "soundOff": true, "bad": null})"));
            settings.reset();
            EXPECT_EQ(settings.getIntegerForKey("stars"), 3);
            EXPECT_TRUE(settings.getBoolForKey("soundOff"));
            EXPECT_EQ(log.lines.size(), 1u) << "the saved file reads cleanly";
        }
    }
}

// The first five bad keys, bad0 to bad4, get a line each, and the rest share one: 12 - 5 = 7 more,
// so six lines in all. This keeps a badly damaged file from flooding the log.
TEST_F(UserDefaultTest, ManyUnreadableValuesAreSaidInAFewLines) {
    std::string text = "{\"stars\": 3";
    for (int i = 0; i < 12; ++i) text += ", \"bad" + std::to_string(i) + "\": NaN";
    text += "}";
    dir.write(UserDefault::kFileName, text);
    CapturedLog log;
    EXPECT_EQ(settings.getIntegerForKey("stars"), 3);
    // Reading the bad keys must add no lines; the count below still covers only the load.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(settings.getIntegerForKey("bad" + std::to_string(i), -1), -1);
    ASSERT_EQ(log.lines.size(), 6u);
    EXPECT_NE(log.lines[4].find("bad4 in UserDefault.json holds an unreadable value"), std::string::npos);
    EXPECT_NE(log.lines[5].find("7 more unreadable values in UserDefault.json"), std::string::npos) << log.lines[5];
}

TEST_F(UserDefaultTest, AKeyWrittenTwiceKeepsItsLastReadableValue) {
    struct Case {
        const char* text;
        int stars;  // -1: the default
    };
    // The last entry decides, readable or not. In the first case 2 replaces 1, with a NaN
    // elsewhere so that the file needs salvaging. In the second, the later NaN hides the earlier 1
    // and the default comes back. In the third, a readable 4 replaces the NaN.
    const Case cases[] = {
        {R"({"stars": 1, "x": NaN, "stars": 2})", 2},
        {R"({"stars": 1, "stars": NaN})", -1},
        {R"({"stars": NaN, "stars": 4})", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dir.write(UserDefault::kFileName, c.text);
        settings.reset();
        EXPECT_EQ(settings.getIntegerForKey("stars", -1), c.stars);
    }
}

// As a later version of the game could write: values of types this store has no type for.
TEST_F(UserDefaultTest, KeysOfAnUnknownTypeReadAsTheDefaultAndAreWrittenBackUnchanged) {
    // Valid JSON that none of the typed getters can hold: lists, objects, null, 4294967296 (2 to
    // the power 32) and -2147483649 (one below the smallest 32-bit integer), and 1e300, far beyond
    // a float. The 64 nested lists are the deepest accepted; 65 count as unreadable in the test
    // above.
    const std::vector<std::string> foreign = {
        "[1, 2]", "null", "{\"value\": 3, \"list\": [true, \"x\"]}", "4294967296", "-2147483649", "1e300", "[]",
        std::string(64, '[') + std::string(64, ']'),
    };
    for (const std::string& value : foreign) {
        SCOPED_TRACE(value);
        dir.write(UserDefault::kFileName,
                  "{\"IsLocalAppLanguage\": true, \"MyMultiLanguageID\": 3, \"future\": " + value + "}");
        std::filesystem::remove(dir.path() / UserDefault::kCorruptFileName);
        settings.reset();
        CapturedLog log;
        EXPECT_TRUE(settings.getBoolForKey("IsLocalAppLanguage"));
        EXPECT_EQ(settings.getIntegerForKey("MyMultiLanguageID"), 3);
        EXPECT_EQ(settings.getIntegerForKey("future", -1), -1);
        EXPECT_EQ(settings.getStringForKey("future", "d"), "d");

        // Changes another key, so the flush rewrites the file and has to carry the foreign value
        // along.
        settings.setFloatForKey("Scale_Ratio", 1.f);
        ASSERT_TRUE(settings.flush());
        EXPECT_TRUE(log.lines.empty()) << "a JSON object is never corrupt";
        // Nothing was lost in loading, so no copy is set aside, unlike with an unreadable value.
        EXPECT_FALSE(dir.exists(UserDefault::kCorruptFileName));
        const auto stored = nlohmann::json::parse(dir.read(UserDefault::kFileName));
        EXPECT_EQ(stored["future"], nlohmann::json::parse(value));
        EXPECT_EQ(stored["IsLocalAppLanguage"], true);
        EXPECT_EQ(stored["MyMultiLanguageID"], 3);
        EXPECT_EQ(stored["Scale_Ratio"], 1.0);

        settings.reset();
        EXPECT_TRUE(settings.getBoolForKey("IsLocalAppLanguage"));
        EXPECT_EQ(settings.getIntegerForKey("MyMultiLanguageID"), 3);
        EXPECT_EQ(settings.getFloatForKey("Scale_Ratio"), 1.f);
    }
}

TEST_F(UserDefaultTest, SettingAKeyOfAnUnknownTypeReplacesIt) {
    dir.write(UserDefault::kFileName, "{\"future\": [1, 2], \"other\": null}");
    // The first use of the store since the file was written, so the set itself must load the file
    // first. Otherwise the flush would drop "other".
    settings.setIntegerForKey("future", 7);
    ASSERT_TRUE(settings.flush());
    const auto stored = nlohmann::json::parse(dir.read(UserDefault::kFileName));
    EXPECT_EQ(stored["future"], 7);
    EXPECT_TRUE(stored.contains("other") && stored["other"].is_null());
    settings.reset();
    EXPECT_EQ(settings.getIntegerForKey("future"), 7);
}

TEST_F(UserDefaultTest, AStaleTemporaryFromAnInterruptedWriteIsIgnored) {
    settings.setIntegerForKey("stars", 1);
    ASSERT_TRUE(settings.flush());
    // The name the store writes to before it replaces the real file. The text breaks off inside a
    // string, as after a crash in the middle of a write, and its 2 must never be read.
    dir.write(std::string(UserDefault::kFileName) + ".tmp", "{\"stars\": 2, \"trunc");
    settings.reset();
    EXPECT_EQ(settings.getIntegerForKey("stars"), 1);

    settings.setIntegerForKey("stars", 3);
    ASSERT_TRUE(settings.flush());
    // The next flush reuses the name and leaves nothing behind under it.
    EXPECT_FALSE(dir.exists(std::string(UserDefault::kFileName) + ".tmp"));
    settings.reset();
    EXPECT_EQ(settings.getIntegerForKey("stars"), 3);
}

TEST_F(UserDefaultTest, AFlushThatCannotWriteKeepsTheOldFile) {
    settings.setIntegerForKey("stars", 1);
    ASSERT_TRUE(settings.flush());
    const std::string before = dir.read(UserDefault::kFileName);
    // Puts a folder where the temporary file should go, with a file inside it.
    dir.write(std::string(UserDefault::kFileName) + ".tmp/blocker", "x");  // the temporary cannot be created

    settings.setIntegerForKey("stars", 2);
    CapturedLog log;
    EXPECT_FALSE(settings.flush());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(dir.read(UserDefault::kFileName), before);
    // Reads the file again and drops the unsaved 2, which shows that the old value is still good
    // on disk.
    settings.reload();
    EXPECT_EQ(settings.getIntegerForKey("stars"), 1);
}

TEST_F(UserDefaultTest, AFileThatIsThereButCannotBeReadIsNeverWrittenOver) {
    // Something that is not a readable settings file stands at the settings' name.
    const auto path = dir.path() / UserDefault::kFileName;
    // Opening a pipe for reading normally waits until someone writes to it, so the store has to
    // notice that it is no regular file instead of simply opening it, or the test would hang.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    CapturedLog log;
    EXPECT_EQ(settings.getIntegerForKey("stars"), 0);
    settings.setIntegerForKey("stars", 2);
    // An unreadable file is not the same as a missing one. Starting from an empty store and saving
    // would destroy whatever stands there, so the flush refuses.
    EXPECT_FALSE(settings.flush());
    EXPECT_TRUE(std::filesystem::is_fifo(path)) << "what was there is left alone";
    EXPECT_EQ(settings.getIntegerForKey("stars"), 2) << "this run still sees its own value";
    // Looks for the line among all of them, since the failed flush may log as well.
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.find("settings: cannot read UserDefault.json") != std::string::npos;
    }));
}

}  // namespace
}  // namespace tarnel
