// The game's eleven languages: how the device language maps to one, the title picture of
// each, and the player's stored pick, which wins over the device language once made.
//
//   int device = Language::deviceLanguageIndex("pt");         // 38
//   Language::gameLanguageFor(device);                        // 10 (English)
//   Language::storePick(6);                                   // Japanese from now on
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Language {

inline constexpr int kDeviceLanguageCount = 55;
// The index of "en", taken when the device's code is not in the list.
inline constexpr int kUnknownDeviceLanguage = 13;
inline constexpr int kGameLanguageCount = 11;
inline constexpr int kEnglish = 10;

// Position of a lower-case language code in the device-language list, or 13.
int deviceLanguageIndex(std::string_view code);
// The device-language index of this device, asked from the host.
int currentDeviceLanguageIndex();
// The game language (0..10) a device-language index stands for.
int gameLanguageFor(int deviceIndex);
// The title screen's picture for a game language ("English.png" for anything unknown).
std::string titlePicture(int languageId);

// The stored pick, when the player has made one (an unusable stored number counts as none).
std::optional<int> storedPick();
// Stores a pick so that it wins from now on, flushing each write.
void storePick(int languageId);

// What start-up puts in LanguageID and hands to the host: the pick, else the device index itself.
int languageAtStartUp();
// What the title screen puts in LanguageID: the pick, else the mapped device language.
int languageForTitleScreen();

}  // namespace Language
