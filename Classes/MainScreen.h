// The title screen: two princesses idling, the title dropping in and hopping, the play button
// with its star, the music and voice switches and the language button.
//
//   director.replaceScene(MainScreen::scene());
//   // play: tool burst, then a 1.0 s iris to the level building
#pragma once

#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class Scene;
class SkeletonAnimation;
class Sprite;
}  // namespace tarnel

class MainScreen : public tarnel::Layer {
public:
    static tarnel::Scene* scene();
    static MainScreen* create();
    bool init() override;

    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override;
    void onBackPressed() override;

    // What the language button does: opens the popup on top of the screen.
    void openLanguagePopup();

    // Scheduled callbacks.
    void ShowPopUp(float dt);
    void mainSound(float dt);
    void titlereset(float dt);
    void idle_animation(float dt);

    tarnel::Sprite* getTitle() const { return title_; }
    tarnel::Sprite* getTitleTapArea() const { return titleTapArea_; }
    tarnel::Sprite* getVoiceButton() const { return voiceButton_; }
    tarnel::Sprite* getLanguageButton() const { return languageButton_; }
    tarnel::Sprite* getSoundButton() const { return soundButton_; }
    tarnel::Sprite* getPlayButton() const { return playButton_; }
    tarnel::Sprite* getStar() const { return star_; }
    tarnel::SkeletonAnimation* getFirstPrincess() const { return firstPrincess_; }
    tarnel::SkeletonAnimation* getSecondPrincess() const { return secondPrincess_; }
    bool isTitleLocked() const { return titleLock_; }

    static constexpr const char* kClickSound = "Other button.mp3";
    static constexpr const char* kTitleVoice = "belvaro.mp3";
    static constexpr const char* kPlaySound = "particle 1.mp3";
    static constexpr float kIrisSeconds = 1.0f;

private:
    void buildButtons();
    void buildTitle();
    void buildPrincesses();
    void playTitleVoice();
    void toggleVoice();
    void toggleMusic();
    void play();
    void leaving();

    tarnel::Vec2 touchPoint_;
    tarnel::SkeletonAnimation* firstPrincess_ = nullptr;
    tarnel::SkeletonAnimation* secondPrincess_ = nullptr;
    tarnel::Sprite* background_ = nullptr;
    tarnel::Sprite* voiceButton_ = nullptr;
    tarnel::Sprite* languageButton_ = nullptr;
    tarnel::Sprite* title_ = nullptr;
    tarnel::Sprite* titleTapArea_ = nullptr;
    tarnel::Sprite* soundButton_ = nullptr;
    tarnel::Sprite* playButton_ = nullptr;
    tarnel::Sprite* star_ = nullptr;
    bool titleLock_ = true;
    unsigned titleVoice_ = 0;  // the last title voice started, 0 when none
};
