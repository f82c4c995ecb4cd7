// The level building: a cut-away house with a lift and five rooms, one per stage. A tapped
// room sparkles, bounces and opens its stage through a 1.0 s iris; the corner buttons open
// the language popup and go home. One second after it shows, the host is asked for its
// more-games button and a full-screen ad, unless the player has already left for the spa,
// the make-up application or home, or opened the language popup.
//
//   director.replaceScene(IrisTransition::create(1.0f, Level_Screen::scene()));
#pragma once

#include <array>
#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class Scene;
class Sprite;
}  // namespace tarnel

class Level_Screen : public tarnel::Layer {
public:
    static tarnel::Scene* scene();
    static Level_Screen* create();
    bool init() override;

    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override;
    void onBackPressed() override;

    // Scheduled callbacks.
    void keyEnabled(float dt);
    void showMoreButton(float dt);
    void ShowFullscreenad(float dt);
    // Starts the tweezers' and the scissors' frame animations.
    void Cutter_texture_change(float dt);

    // The rooms in the order their hit boxes are tried.
    enum Room { kSpa, kMakeUp, kStyling, kDressUp, kHairSalon, kRoomCount };
    struct RoomNodes {
        tarnel::Sprite* hitBox = nullptr;  // "house2.png" for the hair salon
        tarnel::Sprite* bounce = nullptr;  // none for the hair salon
    };
    const RoomNodes& getRoom(Room room) const { return rooms_.at(room); }
    // The Running_View number of the stage a room opens.
    static int stageOf(Room room);

    tarnel::Sprite* getHomeButton() const { return homeButton_; }
    tarnel::Sprite* getLanguageButton() const { return languageButton_; }
    tarnel::Sprite* getTweezers() const { return tweezers_; }
    tarnel::Sprite* getScissors() const { return scissors_; }
    tarnel::Sprite* getLiftInside() const { return liftInside_; }
    const std::vector<tarnel::Sprite*>& getClouds() const { return clouds_; }

    static constexpr const char* kClickSound = "Other button.mp3";
    static constexpr const char* kRoomSound = "particle 1.mp3";
    static constexpr float kRoomIrisSeconds = 1.0f;
    static constexpr float kHomeIrisSeconds = 0.5f;
    static constexpr int kCloudCount = 5;

private:
    // Level_Screen_Rooms.cpp: everything that is only looked at.
    void buildSky();
    void buildBuilding();
    void buildSpaRoom();
    void buildMakeUpRoom();
    void buildStylingRoom();
    void buildDressUpRoom();
    void buildHairSalon();
    void buildHitBoxes();
    tarnel::Sprite* addSprite(const char* file, tarnel::Vec2 designPoint, int z);

    void buildButtons();
    void openRoom(Room room);
    void cancelAdRequests();
    void openLanguagePopup();
    void goHome();

    tarnel::Vec2 touchPoint_;
    std::array<RoomNodes, kRoomCount> rooms_{};
    tarnel::Sprite* homeButton_ = nullptr;
    tarnel::Sprite* languageButton_ = nullptr;
    tarnel::Sprite* tweezers_ = nullptr;
    tarnel::Sprite* scissors_ = nullptr;
    tarnel::Sprite* liftInside_ = nullptr;
    std::vector<tarnel::Sprite*> clouds_;
    // Once a room is chosen the Back key stays off, even when its timer comes due during the iris.
    bool roomChosen_ = false;
};
