// The row of buttons every stage shows on top of its content: a gear that folds out back-to-
// building, music, sound and share buttons, and the previous / next arrows along the stage chain.
//
// A stage sets Running_View, then creates one panel, adds it as a direct child of its layer
// above everything else and keeps it in its global handle:
//
//   Running_View = 2;
//   spaSetting = SettingPanel::create();
//   addChild(spaSetting, 1000);
//   spaSetting->setCaptureHiddenNodes({pagePanel, toolTray});   // hidden while sharing
//   spaSetting->SettingHide();          // while a tool is dragged
//   spaSetting->SettingShow();          // when it is put back
//   spaSetting->level_finish_action();  // stage done: the next arrow pulses
#pragma once

#include <vector>

#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class Menu;
class MenuItemImage;
class RenderTexture;
}  // namespace tarnel

enum class SettingButton { Gear, Menu, Sound, Music, Share, Next, Prev };

class SettingPanel : public tarnel::Layer {
public:
    // Null when the layer cannot be set up.
    static SettingPanel* create();
    bool init() override;

    // --- Button actions
    void Setting();
    void Menu();
    void Sound();
    void Sound_bg();
    void Share();
    void Prev();
    void Next();

    // --- For the stages
    // Only visibility changes: an arrow collapsed at creation stays collapsed and disabled.
    void SettingHide();
    void SettingShow();
    // Touch on / off for the four fold-out buttons' menus.
    void fun_settingTouchOn(float dt = 0);
    void fun_settingTouchOff(float dt = 0);
    // The next arrow pulses for as long as the stage is shown (asking again changes nothing).
    void level_finish_action();
    // Nodes of the stage hidden while the stage is captured for sharing (the stage's own
    // panels). The panel keeps them alive; the stage layer and the panel's ancestors are refused.
    void setCaptureHiddenNodes(std::vector<tarnel::Node*> nodes);
    // Places the seven menus; part of creation.
    void left_side_panel();

    // --- State, for the stages and tests
    int getPanelState() const { return panel_state; }
    tarnel::MenuItemImage* getItem(SettingButton button) const;
    tarnel::Menu* getMenu(SettingButton button) const;

    static constexpr int kFolded = 1;
    static constexpr int kUnfolded = 2;
    static constexpr int kPulseTag = 7001;
    static constexpr const char* kClickSound = "Other button.mp3";
    static constexpr const char* kSharedPicture = "Image_Save.png";

private:
    // Builds one button: an image item inside a menu of its own, at the given z.
    void addButton(const char* picture, void (SettingPanel::*action)(), int z, tarnel::MenuItemImage*& item,
                   tarnel::Menu*& menu);
    void runFoldAnimation(bool unfold);
    // Shrinks to 0.7 s and back to s over twice `half` seconds.
    static void runPress(tarnel::Node* item, float half);
    // Leaves for the stage `stage` (0: stays) through a 0.5 s iris.
    void goToStage(int stage);

    // --- Share (SettingPanel_Share.cpp)
    // Draws the stage into a design-sized picture and saves it; true when the file is whole.
    bool captureStage();

    int panel_state = kFolded;
    // Items and their one-item menus; all children of this panel.
    tarnel::MenuItemImage* setting_item = nullptr;
    tarnel::Menu* setting_menu = nullptr;
    tarnel::MenuItemImage* menu_item = nullptr;
    tarnel::Menu* menu_menu = nullptr;
    tarnel::MenuItemImage* sound_item = nullptr;
    tarnel::Menu* sound_menu = nullptr;
    tarnel::MenuItemImage* sound_bg_item = nullptr;
    tarnel::Menu* sound_bg_menu = nullptr;
    tarnel::MenuItemImage* share_item = nullptr;
    tarnel::Menu* share_menu = nullptr;
    tarnel::MenuItemImage* next_item = nullptr;
    tarnel::Menu* next_menu = nullptr;
    tarnel::MenuItemImage* prev_item = nullptr;
    tarnel::Menu* prev_menu = nullptr;

    std::vector<tarnel::RefPtr<tarnel::Node>> stageNodes_;
};
