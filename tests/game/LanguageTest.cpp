/*
 * Checks how the game settles on a language: the tables that turn a device code into a game
 * language and a title picture, the popup where the player picks one, and the reading of that pick
 * at the next launch. Most cases run the whole game, step frames until the title screen stands,
 * and compare LanguageID, the recorded host calls and the settings. LanguageID carries two
 * numberings in turn: from start-up it may hold a device index, which the title screen turns into
 * a game language from 0 to 10. The later cases write the settings file by hand before a restart,
 * so what they exercise is how start-up reads and repairs it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "GameState.h"
#include "GameTest.h"
#include "Language.h"
#include "LanguageSelection.h"
#include "MainScreen.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/UserDefault.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"

namespace {

struct LanguageCase {
    const char* code;
    int deviceIndex;
    int gameLanguage;
    const char* title;
};

// The lookup has two steps, and the numberings must not be mixed: "zh" is device index 54 but game
// language 0, while device index 0 ("ad") ends at 10, English. Codes match exactly, so "FR" and
// "fr-CA" miss "fr" and get 13, the index of "en". "pt" has its own index, 38, yet shares the
// English title.
TEST(LanguageTable, DeviceCodesMapToGameLanguagesAndTitles) {
    const LanguageCase cases[] = {
        {"zh", 54, 0, "Chinese(Simplified).png"}, {"fr", 19, 1, "French.png"}, {"de", 10, 2, "German.png"},
        {"es", 15, 3, "Spanish.png"},   {"ru", 41, 4, "Russian.png"}, {"ko", 29, 5, "Korean.png"},
        {"ja", 26, 6, "Japanese.png"},  {"nl", 34, 7, "Dutch.png"},   {"ar", 2, 8, "Arabic.png"},
        {"hi", 21, 9, "Hindi.png"},     {"en", 13, 10, "English.png"}, {"pt", 38, 10, "English.png"},
        {"ad", 0, 10, "English.png"},   {"xx", 13, 10, "English.png"}, {"", 13, 10, "English.png"},
        {"FR", 13, 10, "English.png"},  {"fr-CA", 13, 10, "English.png"},
    };
    for (const LanguageCase& c : cases) {
        const int index = Language::deviceLanguageIndex(c.code);
        EXPECT_EQ(index, c.deviceIndex) << c.code;
        EXPECT_EQ(Language::gameLanguageFor(index), c.gameLanguage) << c.code;
        EXPECT_EQ(Language::titlePicture(Language::gameLanguageFor(index)), c.title) << c.code;
    }
    // One step outside 0 to 10 on either side still yields a picture name, so a bad number cannot
    // leave the title without one.
    EXPECT_EQ(Language::titlePicture(-1), "English.png");
    EXPECT_EQ(Language::titlePicture(11), "English.png");
}

class LanguageChoice : public GameTest {
protected:
    // Runs the game up to its title screen and opens the language popup there.
    LanguageSelection* openPopupOnTitleScreen() {
        startGame();
        // By now the title screen is the first child of the running scene. If some other layer
        // stands there, the cast gives null, which callers must assert on before they use the
        // popup.
        stepFrames(120);
        auto* title = dynamic_cast<MainScreen*>(director().getRunningScene()->getChildren().at(0));
        if (!title) return nullptr;
        title->openLanguagePopup();
        stepFrames(1);
        // Start-up and the opening of the popup make host calls and sounds of their own. Dropping
        // them here lets a test compare the full list of what its own action caused.
        host.clearCalls();
        audio.clearEvents();
        return Multi;
    }

    // The middle of an item, in design points.
    static tarnel::Vec2 centreOf(tarnel::Node* item) {
        // Half the content size is the centre in the item's own coordinates. The conversion then
        // applies the scale and position of the item and its parents, which a tap in design points
        // needs.
        const tarnel::Size size = item->getContentSize();
        return item->convertToWorldSpace(tarnel::Vec2(size.width / 2, size.height / 2));
    }
};

TEST_F(LanguageChoice, AFirstLaunchHandsTheDeviceIndexOverAndTheTitleScreenMapsIt) {
    setDeviceLanguage("pt");
    startGame();
    ASSERT_EQ(hostCallsTo("call_multilang").size(), 1u);
    EXPECT_EQ(hostCallsTo("call_multilang")[0].argument, "38");
    // Between start-up and the title screen LanguageID is still the raw device index. Code that
    // runs in that gap cannot use it as a game language: 38 is far beyond 10.
    EXPECT_EQ(LanguageID, 38);
    stepFrames(120);
    EXPECT_EQ(LanguageID, 10);
    EXPECT_TRUE(askedForPicture("English.png"));
}

TEST_F(LanguageChoice, APickIsStoredHandedOverAndShowsANewTitleScreen) {
    LanguageSelection* popup = openPopupOnTitleScreen();
    ASSERT_NE(popup, nullptr);
    tarnel::Node* oldTitle = popup->getParent();
    EXPECT_TRUE(isOpenMultiLanguage);
    EXPECT_EQ(I5_Height, 0);

    // Calling the handler directly leaves out hit testing, so this case does not depend on the
    // button having a picture or a size. The next case takes the route through a real tap.
    popup->Button_TouchMethod(popup->getLanguageItem(6));
    EXPECT_EQ(LanguageID, 6);
    EXPECT_FALSE(isOpenMultiLanguage);
    // A pick moves the popup to its parking place instead of deleting it, so the pointer can still
    // be read here.
    EXPECT_EQ(popup->getPosition(), tarnel::Vec2(LanguageSelection::kParkedX, LanguageSelection::kParkedY));
    EXPECT_TRUE(tarnel::UserDefault::instance().getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(tarnel::UserDefault::instance().getIntegerForKey("MyMultiLanguageID"), 6);
    // The new title screen is built at once and shown at the end of the frame.
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"showMore", "mainScreenTrue", "call_multilang", "sendScreen",
                                                       "showMore"}));
    // The number handed over is the game language. As a device index Japanese would be 26, so the
    // host gets one numbering for a pick and another for a device default.
    EXPECT_EQ(hostCallsTo("call_multilang")[0].argument, "6");
    EXPECT_EQ(audio.events(), (std::vector<std::string>{"effect play \"Other button.mp3\" id=2"}));

    EXPECT_TRUE(askedForPicture("Japanese.png"));
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "MainScreen");
    // The new title was built while the old one was still running, so the two cannot share an
    // address. The old pointer is compared but not followed, as its screen may be gone by now.
    EXPECT_NE(director().getRunningScene()->getChildren().at(0), oldTitle);
    EXPECT_EQ(LanguageID, 6);
}

TEST_F(LanguageChoice, ATapOnALanguageButtonPicksIt) {
    // A tap can only hit an item that has an area, so a picture with real dimensions is put under
    // the names the popup loads. The width check below stops the test early if the button is still
    // empty.
    addResourceCopy("dot.png", "Language_5.png");
    addResourceCopy("dot.png", "Complete_PopupBg.png");
    LanguageSelection* popup = openPopupOnTitleScreen();
    ASSERT_NE(popup, nullptr);
    ASSERT_GT(popup->getLanguageItem(5)->getContentSize().width, 0);

    tapAt(centreOf(popup->getLanguageItem(5)));
    EXPECT_EQ(LanguageID, 5);
    EXPECT_EQ(tarnel::UserDefault::instance().getIntegerForKey("MyMultiLanguageID"), 5);
}

TEST_F(LanguageChoice, AStoredPickIsHandedOverAtTheNextStartInsteadOfTheDevices) {
    setDeviceLanguage("pt");
    LanguageSelection* popup = openPopupOnTitleScreen();
    ASSERT_NE(popup, nullptr);
    popup->Button_TouchMethod(popup->getLanguageItem(3));

    // The device now says French, index 19, so a start-up that ignored the stored pick would hand
    // over 19 instead of 3.
    setDeviceLanguage("fr");
    restartProcess();
    ASSERT_EQ(hostCallsTo("call_multilang").size(), 1u);
    EXPECT_EQ(hostCallsTo("call_multilang")[0].argument, "3");
    EXPECT_EQ(LanguageID, 3);
    stepFrames(120);
    EXPECT_EQ(runningSceneName(), "MainScreen");
    // A stored pick is already a game language, so the title screen leaves it at 3, where a device
    // index would have been mapped.
    EXPECT_EQ(LanguageID, 3);
}

TEST_F(LanguageChoice, AStoredNumberThatIsNoLanguageFallsBackToTheDevice) {
    auto& settings = tarnel::UserDefault::instance();
    settings.setBoolForKey("IsLocalAppLanguage", true);
    settings.setIntegerForKey("MyMultiLanguageID", 57);
    settings.flush();
    setDeviceLanguage("de");
    startGame();
    // This 10 is the device index of "de", not game language 10, which is English. The stored 57
    // lies outside 0 to 10 and is dropped, though the flag says a pick exists.
    EXPECT_EQ(hostCallsTo("call_multilang")[0].argument, "10");
    EXPECT_TRUE(hasLogContaining("57"));
}

TEST_F(LanguageChoice, ClosingOnTheTitleScreenParksThePopupAndAsksForThePromotion) {
    LanguageSelection* popup = openPopupOnTitleScreen();
    ASSERT_NE(popup, nullptr);
    popup->Button_TouchMethod(popup->getCloseItem());
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_EQ(popup->getPosition(), tarnel::Vec2(LanguageSelection::kParkedX, LanguageSelection::kParkedY));
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    EXPECT_FALSE(tarnel::UserDefault::instance().getBoolForKey("IsLocalAppLanguage"));
    stepFrames(1);
    // After a full frame the popup is still a child of the title screen: closing parks it, while
    // the Back key takes it out of the tree.
    EXPECT_EQ(popup->getParent(), director().getRunningScene()->getChildren().at(0));
}

TEST_F(LanguageChoice, ClosingOffTheTitleScreenDoesNotAskForThePromotion) {
    LanguageSelection* popup = openPopupOnTitleScreen();
    ASSERT_NE(popup, nullptr);
    // The popup still hangs on the title screen here. Its close handler goes by this global, so
    // clearing it is enough to lose the "mainScreenTrue" call.
    isMainScreen = false;  // as on the level screen
    popup->Button_TouchMethod(popup->getCloseItem());
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"showMore"}));
}

TEST_F(LanguageChoice, BackWithThePopupOpenRemovesItThenBackGoesToTheHost) {
    LanguageSelection* popup = openPopupOnTitleScreen();
    ASSERT_NE(popup, nullptr);
    tarnel::Node* title = popup->getParent();
    director().handleBackKey();
    EXPECT_FALSE(isOpenMultiLanguage);
    // Back removes the popup, so the old pointer may no longer be followed. The children are
    // searched by type instead.
    for (tarnel::Node* child : title->getChildren()) EXPECT_EQ(dynamic_cast<LanguageSelection*>(child), nullptr);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));

    // With the popup gone the second Back reaches the title screen itself; clearing first keeps
    // the two presses apart.
    host.clearCalls();
    director().handleBackKey();
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"getInstance"}));
}

TEST_F(LanguageChoice, PopupLaysOutItsButtonsOnTheDesignGrid) {
    LanguageSelection* popup = openPopupOnTitleScreen();
    ASSERT_NE(popup, nullptr);
    const float sx = design::rx();
    const float sy = design::ry();
    // Each item sits in a menu of its own, and it is that parent which is placed on the grid,
    // hence getParent().
    EXPECT_EQ(popup->getLanguageItem(0)->getParent()->getPosition(), tarnel::Vec2(269 * sx, 594 * sy));
    EXPECT_EQ(popup->getLanguageItem(7)->getParent()->getPosition(), tarnel::Vec2(765 * sx, 393 * sy));
    EXPECT_EQ(popup->getLanguageItem(10)->getParent()->getPosition(), tarnel::Vec2(605 * sx, 201 * sy));
    EXPECT_EQ(popup->getCloseItem()->getParent()->getPosition(), tarnel::Vec2(860 * sx, 691 * sy));
    // Positions scale per axis, but the button takes the mean of both factors: with 1.2 and 1.0 it
    // would be 0.6 * 1.1 = 0.66.
    EXPECT_FLOAT_EQ(popup->getLanguageItem(4)->getScaleX(), 0.6f * (sx + sy) / 2);
    EXPECT_EQ(popup->getBackgroundItem()->getTag(), LanguageSelection::kBackgroundTag);
    EXPECT_EQ(popup->getCloseItem()->getTag(), LanguageSelection::kCloseTag);
}

}  // namespace

// A settings file written by hand or by another build: only a whole number in range is a pick.
class StoredPickFile : public GameTest {};

TEST_F(StoredPickFile, OnlyAWholeNumberInRangeIsTakenAsThePick) {
    struct Case {
        const char* stored;      // the JSON value of "MyMultiLanguageID"; null: absent
        int atStartUp;           // what start-up hands to the host
        int onTitle;             // LanguageID on the title screen
        bool logged;             // one line says the stored pick is not used
    };
    // The device speaks German: index 10, game language 2.
    const Case cases[] = {
        {"6", 6, 6, false},       {"\"6\"", 10, 2, true}, {"6.5", 10, 2, true}, {"6.0", 10, 2, true},
        {"true", 10, 2, true},    {"\"\"", 10, 2, true},  {"57", 10, 2, true},  {"-1", 10, 2, true},
        {nullptr, 0, 0, false},   // the number absent reads as 0, as any absent setting does
    };
    // Take "6.0": it equals six but is not written as a whole number, so start-up hands over 10
    // and the title screen turns that into 2. The row without a value reads as 0, a valid
    // language, so it is kept and nothing is logged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // The text is put together by hand because the typed setters could not store a string or a
        // fraction under this key.
        std::string json = R"({"IsLocalAppLanguage": true)";
        if (c.stored) json += std::string(R"(, "MyMultiLanguageID": )") + c.stored;
        json += "}";
        ASSERT_TRUE(tarnel::FileUtils::instance().writeFileAtomically(tarnel::UserDefault::kFileName, json));
        setDeviceLanguage("de");
        logLines.clear();
        restartProcess();  // the next launch finds the file
        ASSERT_EQ(hostCallsTo("call_multilang").size(), 1u);
        EXPECT_EQ(hostCallsTo("call_multilang")[0].argument, std::to_string(c.atStartUp));
        stepFrames(120);
        EXPECT_EQ(runningSceneName(), "MainScreen");
        EXPECT_EQ(LanguageID, c.onTitle);
        const auto notUsed = std::count_if(logLines.begin(), logLines.end(), [](const std::string& line) {
            return line.find("language: stored pick") != std::string::npos;
        });
        // Read twice (start-up and title), said each time; never silently Chinese.
        EXPECT_EQ(notUsed > 0, c.logged);
    }
}

TEST_F(StoredPickFile, AFlagThatIsNotTrueOrFalseIsSaidAndTheDeviceIsAsked) {
    const std::pair<const char*, bool> cases[] = {
        {"\"yes\"", true}, {"1", true}, {"null", true}, {"[true]", true}, {"false", false},
    };
    // Every file here also holds a valid pick of 6, yet the host gets 10, German, each time: the
    // pick counts only when the flag is a real true. A plain false is a proper value, so it alone
    // is not logged.
    for (const auto& [flag, logged] : cases) {
        SCOPED_TRACE(flag);
        const std::string json = std::string(R"({"IsLocalAppLanguage": )") + flag + R"(, "MyMultiLanguageID": 6})";
        ASSERT_TRUE(tarnel::FileUtils::instance().writeFileAtomically(tarnel::UserDefault::kFileName, json));
        setDeviceLanguage("de");
        logLines.clear();
        restartProcess();
        EXPECT_EQ(hostCallsTo("call_multilang")[0].argument, "10");
        EXPECT_EQ(hasLogContaining("language: stored flag IsLocalAppLanguage is not true or false"), logged);
    }
}

namespace {

// One bad value in a settings file the game wrote earlier costs that value only: the pick, the
// other settings and keys of a later version survive the start-up's save.
class StoredSettingsFile : public GameTest {};

TEST_F(StoredSettingsFile, OneBadValueCostsOnlyThatValue) {
    struct Case {
        const char* key;    // the key that holds the bad value
        const char* value;  // as it stands in the file
        int atStartUp;      // what start-up hands to the host (the device speaks German: 10)
    };
    // Two values hard on a reader: a very long string that ends in an invalid escape, and brackets
    // nested 100,000 deep. Both strings must outlive the table below, which keeps mere pointers
    // into them.
    const std::string huge = "\"" + std::string(200000, 'x') + "\\q\"";
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        {"Scale_Ratio", "1e400", 6},          {"Scale_Ratio", "NaN", 6},
        {"isAdColonyAdAvailable", "1e400", 6}, {"Ad_Gravity_Bottom", "[true, NaN]", 6},
        {"future", "{\"a\": [1e999]}", 6},     {"future", huge.c_str(), 6},
        {"future", deep.c_str(), 6},
        {"IsLocalAppLanguage", "1e400", 10},  {"IsLocalAppLanguage", "tru", 10},
        {"MyMultiLanguageID", "1e400", 10},   {"MyMultiLanguageID", "-Infinity", 10},
        {"MyMultiLanguageID", "6e", 10},
    };
    // The "}" inside the last value is text, not the end of an object, so a reader that skips a
    // bad value by counting brackets has to respect strings.
    const std::vector<std::pair<std::string, std::string>> good = {
        {"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "6"}, {"isAdColonyAdAvailable", "true"},
        {"Scale_Ratio", "0.75"},        {"Ad_Gravity_Bottom", "false"}, {"future", "{\"list\": [1, \"}\"]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::string(c.value).substr(0, 20));
        std::string file = "{";
        for (const auto& [key, value] : good) {
            // The size is above 1 from the second key on, which puts a comma before every entry
            // but the first. The key under test gets its bad value, the others their good one.
            file += (file.size() > 1 ? ",\n\"" : "\n\"") + key + "\": " + (key == c.key ? c.value : value);
        }
        file += "\n}\n";
        auto& files = tarnel::FileUtils::instance();
        ASSERT_TRUE(files.writeFileAtomically(tarnel::UserDefault::kFileName, file));
        // Takes away the copy an earlier row left, so the comparison below meets one made by this
        // launch.
        std::filesystem::remove(files.writableFilePath(tarnel::UserDefault::kCorruptFileName));
        setDeviceLanguage("de");
        logLines.clear();
        restartProcess();  // the next launch finds the file; start-up saves two settings at once

        ASSERT_EQ(hostCallsTo("call_multilang").size(), 1u);
        EXPECT_EQ(hostCallsTo("call_multilang")[0].argument, std::to_string(c.atStartUp));
        const auto saidBad = std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(std::string("settings: ") + c.key + " in UserDefault.json holds an unreadable") !=
                   std::string::npos;
        });
        EXPECT_EQ(saidBad, 1);
        EXPECT_EQ(*files.getDataFromWritableFile(tarnel::UserDefault::kCorruptFileName),
                  std::vector<uint8_t>(file.begin(), file.end()))
            << "the file as it was is kept aside";

        const auto bytes = files.getDataFromWritableFile(tarnel::UserDefault::kFileName);
        ASSERT_TRUE(bytes);
        // The strict parser throws on malformed text, so getting past this line shows that the
        // saved file is valid JSON again.
        const auto saved = nlohmann::json::parse(bytes->begin(), bytes->end());
        EXPECT_EQ(saved["Scale_Ratio"], 1.0) << "set by start-up";
        EXPECT_EQ(saved["Ad_Gravity_Bottom"], true) << "set by start-up";
        for (const auto& [key, value] : good) {
            // Start-up overwrites two of the settings and the row spoils one. The rest must come
            // back with the value they had, compared after parsing so that spacing plays no part.
            if (key == c.key || key == "Scale_Ratio" || key == "Ad_Gravity_Bottom") continue;
            EXPECT_EQ(saved[key], nlohmann::json::parse(value)) << key;
        }
        // Start-up has already replaced a bad value under these two keys with its own, so null is
        // expected for the other keys only.
        if (std::string(c.key) != "Scale_Ratio" && std::string(c.key) != "Ad_Gravity_Bottom") {
            EXPECT_TRUE(saved[c.key].is_null()) << "there, but of no use";
        }

        // This launch reads the repaired file, where the spoiled key is null. A null flag or pick
        // must lead to the device again, just as the unreadable value did.
        restartProcess();  // and the launch after that sees the same
        EXPECT_EQ(hostCallsTo("call_multilang")[0].argument, std::to_string(c.atStartUp));
        stepFrames(120);
        EXPECT_EQ(runningSceneName(), "MainScreen");
    }
}

}  // namespace
