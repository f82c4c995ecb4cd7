// The game's shared state: plain globals every scene reads and writes, the device profile,
// and the 1024 x 768 design space that layouts are written in.
//
//   sprite->setPosition(design::point(512, 384));
//   sprite->setScale(design::rx(), design::ry());
//   if (sound_flag == 0) ...
#pragma once

#include "tarnel/base/Geometry.h"

class HintAnimation;
class LanguageSelection;
class ParticleSetup;
class SettingPanel;

// --- Device profile -----------------------------------------------------------------------
extern tarnel::Size My_ScreenSize;
extern bool isIphone;
extern bool isIphone5;
extern bool isIphone6;
extern int I5_Width;
extern int I5_Height;

// --- Host-driven vertical scale of the running scene, in percent --------------------------
extern float ScalePixels;

// --- Sound switches (1 on, 0 off) ---------------------------------------------------------
extern int sound_flag;
extern int sound_flag_bg;

// --- Game language 0..10 (or the device-language index until the title screen maps it) ---
extern int LanguageID;

// --- Chosen looks (-1: nothing applied) ---------------------------------------------------
extern int hair;
extern int eye_ball;
extern int eye_shadow;
extern int eye_brow;
extern int eye_lash;
extern int lips;
extern int blush;
extern int dress;
extern int necklace;

// --- Stage and menu state -----------------------------------------------------------------
extern int Running_View;
extern bool isMainScreen;
extern bool isOpenMultiLanguage;
extern LanguageSelection* Multi;
extern LanguageSelection* Multi_level;

// --- Widgets of the running stage (non-owning; valid only while their stage runs) ---------
extern SettingPanel* hairSpaSetting;
extern SettingPanel* spaSetting;
extern SettingPanel* P2_setting;
extern SettingPanel* p3_setting;
extern SettingPanel* p4_setting;
extern HintAnimation* spaHint;
extern HintAnimation* P2_hint;
extern ParticleSetup* spaParti;
extern ParticleSetup* P2_parti;
extern ParticleSetup* p3_particle;
extern ParticleSetup* particle;
extern ParticleSetup* level_particle;
extern ParticleSetup* playPratrticle;

// Puts the nine chosen looks back to their start values.
void resetLooks();

// Every global back to its start value, as at process start (tests).
void resetGameStateForTests();

// --- Device classification ----------------------------------------------------------------
struct DeviceClass {
    bool isIphone = false;
    bool isIphone6 = false;
    constexpr bool operator==(const DeviceClass&) const = default;
};

// The phone classes of a window of `pixels` (before any design resolution is set).
DeviceClass classifyWindow(tarnel::Size pixels);

// The start-up step: classifies the director's window, then fixes the 568 x 320 exact-fit
// design size and the phone layout offsets. Never clears a flag.
void applyDeviceProfile();

inline constexpr float kDesignWidth = 568;
inline constexpr float kDesignHeight = 320;

// --- Design space: layouts are written for 1024 x 768, mapped onto My_ScreenSize ---------
namespace design {

// Horizontal ratio from design units to points.
float rx();
// Vertical ratio from design units to points.
float ry();
// The uniform design scale, (rx + ry) / 2.
float s();
// A design point (x, y) in points.
tarnel::Vec2 point(float x, float y);

}  // namespace design
