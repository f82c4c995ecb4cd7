/*
 * Translates between two numberings, the platform's list of device language codes and the game's
 * own LanguageID, and keeps the player's pick in the user settings. Both query functions at the
 * end try storedPick() first and ask the device only if it gives nothing. They differ in the
 * fallback: start-up passes on the raw device index, the title screen maps it through
 * gameLanguageFor().
 */
#include "Language.h"

#include <algorithm>
#include <array>
#include <limits>

#include "tarnel/base/Log.h"
#include "tarnel/platform/Application.h"
#include "tarnel/platform/Host.h"
#include "tarnel/platform/UserDefault.h"

namespace Language {
namespace {

// The table below holds positions in the platform's list. These checks stop the build if the list
// changes length or "en" leaves place 13; they do not check the other positions.
static_assert(tarnel::kLanguageCodes.size() == kDeviceLanguageCount);
static_assert(tarnel::kLanguageCodes[kUnknownDeviceLanguage] == "en");

struct GameLanguage {
    int deviceIndex;
    const char* titlePicture;
};

// Indexed by LanguageID; English (10) also stands for every device language not listed.
constexpr std::array<GameLanguage, kGameLanguageCount> kGameLanguages = {{
    {54, "Chinese(Simplified).png"},
    {19, "French.png"},
    {10, "German.png"},
    {15, "Spanish.png"},
    {41, "Russian.png"},
    {29, "Korean.png"},
    {26, "Japanese.png"},
    {34, "Dutch.png"},
    {2, "Arabic.png"},
    {21, "Hindi.png"},
    {13, "English.png"},
}};

constexpr const char* kPickedKey = "IsLocalAppLanguage";
constexpr const char* kPickKey = "MyMultiLanguageID";

}  // namespace

// The comparison is exact, so the code must be spelled as in the list.
int deviceLanguageIndex(std::string_view code) {
    const auto& codes = tarnel::kLanguageCodes;
    const auto found = std::find(codes.begin(), codes.end(), code);
    return found == codes.end() ? kUnknownDeviceLanguage : static_cast<int>(found - codes.begin());
}

int currentDeviceLanguageIndex() {
    if (const tarnel::Application* app = tarnel::Application::getInstance()) return app->getCurrentLanguage();
    // Screens built without an application (tests) ask the host the same way.
    const auto code = tarnel::host()->callStaticString("org/tarnel/lib/TarnelHelper", "getCurrentLanguage",
                                                       "()Ljava/lang/String;");
    return deviceLanguageIndex(code.value_or(""));
}

// The last row is left out of the search because English is the fallback anyway: 19 gives 1
// (French), while 13 and 38 both fall through to 10.
int gameLanguageFor(int deviceIndex) {
    for (size_t i = 0; i + 1 < kGameLanguages.size(); ++i) {
        if (kGameLanguages[i].deviceIndex == deviceIndex) return static_cast<int>(i);
    }
    return kEnglish;
}

// The range check comes before the cast to size_t. Ids such as 38, a raw device index from
// start-up, get the English picture.
std::string titlePicture(int languageId) {
    if (languageId < 0 || languageId >= kGameLanguageCount) return kGameLanguages[kEnglish].titlePicture;
    return kGameLanguages[static_cast<size_t>(languageId)].titlePicture;
}

std::optional<int> storedPick() {
    auto& settings = tarnel::UserDefault::instance();
    const bool picked = settings.getBoolForKey(kPickedKey, false);
    // A value that is not a bool reads back as whichever default is passed. Getting false with
    // default false and true with default true therefore means the flag is unreadable, not that it
    // says no.
    if (!picked && settings.hasValueForKey(kPickedKey) && settings.getBoolForKey(kPickedKey, true)) {
        tarnel::log("language: stored flag %s is not true or false, using the device's", kPickedKey);
        return std::nullopt;
    }
    if (!picked) return std::nullopt;
    // A default outside the range of ids marks "no number read"; hasValueForKey() then tells an
    // unreadable entry from an absent one.
    constexpr int kNotANumber = std::numeric_limits<int>::min();
    const int pick = settings.getIntegerForKey(kPickKey, kNotANumber);
    // Stored as something else than a whole number ("6", 6.5, true): a hand-edited or foreign file.
    if (pick == kNotANumber && settings.hasValueForKey(kPickKey)) {
        tarnel::log("language: stored pick is not a whole number, using the device's");
        return std::nullopt;
    }
    // An absent number reads as 0, as every absent setting does.
    if (pick == kNotANumber) return 0;
    // After this check callers get an id from 0 to 10 or nothing, so they can use it as an index.
    if (pick < 0 || pick >= kGameLanguageCount) {
        tarnel::log("language: stored pick %d is not a game language, using the device's", pick);
        return std::nullopt;
    }
    return pick;
}

// The id is not checked here; storedPick() rejects anything outside 0..10 when it reads it back.
void storePick(int languageId) {
    auto& settings = tarnel::UserDefault::instance();
    settings.setBoolForKey(kPickedKey, true);
    settings.flush();
    settings.setIntegerForKey(kPickKey, languageId);
    settings.flush();
}

// The device is asked only when there is no pick.
int languageAtStartUp() {
    if (const auto pick = storedPick()) return *pick;
    return currentDeviceLanguageIndex();
}

// The result is within 0..10 on both paths, unlike that of languageAtStartUp().
int languageForTitleScreen() {
    if (const auto pick = storedPick()) return *pick;
    return gameLanguageFor(currentDeviceLanguageIndex());
}

}  // namespace Language
