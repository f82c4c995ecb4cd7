/*
 * Defines the globals that scenes share, sorts windows into phone classes and scales design units
 * to points. applyDeviceProfile has to run before layout: My_ScreenSize starts at 0 x 0, which
 * makes rx, ry and s zero and puts each design point at the origin. The design functions read
 * My_ScreenSize afresh on every call.
 */
#include "GameState.h"

#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"

tarnel::Size My_ScreenSize{0, 0};
bool isIphone = false;
bool isIphone5 = false;
bool isIphone6 = false;
int I5_Width = 0;
int I5_Height = 0;

float ScalePixels = 100.0f;

int sound_flag = 1;
int sound_flag_bg = 1;

int LanguageID = 0;

int hair = 0;
int eye_ball = 0;
// This look and the brow, lash, lips and blush start at -1 for nothing applied, while the others
// start at 0, the default look.
int eye_shadow = -1;
int eye_brow = -1;
int eye_lash = -1;
int lips = -1;
int blush = -1;
int dress = 0;
int necklace = 0;

int Running_View = 0;
bool isMainScreen = false;
bool isOpenMultiLanguage = false;
LanguageSelection* Multi = nullptr;
LanguageSelection* Multi_level = nullptr;

SettingPanel* hairSpaSetting = nullptr;
SettingPanel* spaSetting = nullptr;
SettingPanel* P2_setting = nullptr;
SettingPanel* p3_setting = nullptr;
SettingPanel* p4_setting = nullptr;
HintAnimation* spaHint = nullptr;
HintAnimation* P2_hint = nullptr;
ParticleSetup* spaParti = nullptr;
ParticleSetup* P2_parti = nullptr;
ParticleSetup* p3_particle = nullptr;
ParticleSetup* particle = nullptr;
ParticleSetup* level_particle = nullptr;
ParticleSetup* playPratrticle = nullptr;

void resetLooks() {
    hair = 0;
    eye_shadow = -1;
    eye_ball = 0;
    eye_brow = -1;
    eye_lash = -1;
    lips = -1;
    blush = -1;
    dress = 0;
    necklace = 0;
}

// The values repeat the definitions above, so a new global or a changed start value has to be
// matched here. Pointers are only set to null; what they pointed to is not released.
void resetGameStateForTests() {
    My_ScreenSize = tarnel::Size(0, 0);
    isIphone = false;
    isIphone5 = false;
    isIphone6 = false;
    I5_Width = 0;
    I5_Height = 0;
    ScalePixels = 100.0f;
    sound_flag = 1;
    sound_flag_bg = 1;
    LanguageID = 0;
    resetLooks();
    Running_View = 0;
    isMainScreen = false;
    isOpenMultiLanguage = false;
    Multi = nullptr;
    Multi_level = nullptr;
    hairSpaSetting = nullptr;
    spaSetting = nullptr;
    P2_setting = nullptr;
    p3_setting = nullptr;
    p4_setting = nullptr;
    spaHint = nullptr;
    P2_hint = nullptr;
    spaParti = nullptr;
    P2_parti = nullptr;
    p3_particle = nullptr;
    particle = nullptr;
    level_particle = nullptr;
    playPratrticle = nullptr;
}

namespace {

// Exact comparison works because a float holds whole pixel counts of this size exactly.
bool is(tarnel::Size size, float w, float h) { return size.width == w && size.height == h; }

}  // namespace

DeviceClass classifyWindow(tarnel::Size pixels) {
    DeviceClass result;
    const float w = pixels.width;
    const float h = pixels.height;
    // A square window is not wider than high, so it takes the portrait path below.
    if (w > h) {
        result.isIphone = is(pixels, 480, 320) || is(pixels, 960, 640);
        result.isIphone6 = is(pixels, 1334, 750) || is(pixels, 2208, 1242);
        return result;
    }
    result.isIphone = is(pixels, 320, 480) || is(pixels, 640, 960);
    result.isIphone6 = is(pixels, 750, 1334) || is(pixels, 1242, 2208);
    // Any other small portrait window lays out as the small phone, except the known tall phones and tablets.
    const bool knownTall =
        is(pixels, 320, 568) || is(pixels, 640, 1136) || is(pixels, 750, 1334) || is(pixels, 1242, 2208);
    // Portrait 480 x 800 counts as the small phone, 720 x 1280 fails on its height, and 320 x 568
    // is held back by knownTall alone.
    if (!knownTall && w != 1536 && h != 2048 && w <= 1000 && h <= 1000) result.isIphone = true;
    return result;
}

void applyDeviceProfile() {
    auto& director = tarnel::Director::instance();
    // This has to be the window's own size, since the design size set below is the same for every
    // device.
    const tarnel::Size window = director.getFrameSize();
    const DeviceClass found = classifyWindow(window);
    if (found.isIphone) isIphone = true;
    if (found.isIphone6) isIphone6 = true;

    My_ScreenSize = tarnel::Size(kDesignWidth, kDesignHeight);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, tarnel::ResolutionPolicy::ExactFit);
    // Set whatever classifyWindow found, so this flag does not tell one device from another.
    isIphone5 = true;
    I5_Height = 44;
    I5_Width = 44;
    tarnel::log("device: window %gx%g, isIphone %d, isIphone6 %d", static_cast<double>(window.width),
                static_cast<double>(window.height), isIphone ? 1 : 0, isIphone6 ? 1 : 0);
}

namespace design {

// The longer side is measured against 1024 and the shorter against 768. At 568 x 320, rx is about
// 0.555, ry about 0.417 and s about 0.486.
float rx() {
    const float w = My_ScreenSize.width;
    const float h = My_ScreenSize.height;
    return w / (w < h ? 768.0f : 1024.0f);
}

float ry() {
    const float w = My_ScreenSize.width;
    const float h = My_ScreenSize.height;
    return h / (w > h ? 768.0f : 1024.0f);
}

float s() { return (rx() + ry()) / 2; }

// At 568 x 320 the design centre (512, 384) becomes (284, 160).
tarnel::Vec2 point(float x, float y) { return tarnel::Vec2(x * rx(), y * ry()); }

}  // namespace design
