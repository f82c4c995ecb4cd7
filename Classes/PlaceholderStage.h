// A plain stage layer standing in for a stage that is not built yet: it sets Running_View,
// carries the stage's setting panel in the stage's global handle, shows the stage's name and
// takes the Back key to the level building.
//
//   director.replaceScene(PlaceholderStage::scene(2));   // the spa's place in the chain
#pragma once

#include "tarnel/scene/Layer.h"

namespace tarnel {
class Label;
class Scene;
}  // namespace tarnel

class SettingPanel;

class PlaceholderStage : public tarnel::Layer {
public:
    // A new scene holding one stage numbered `runningView` (1..5).
    static tarnel::Scene* scene(int runningView);
    // Null for a number outside the chain.
    static PlaceholderStage* create(int runningView);
    using tarnel::Layer::init;
    bool init(int runningView);

    // Stops every effect and goes to the level building through a 1.0 s iris.
    void onBackPressed() override;

    int getStageNumber() const { return stage_; }
    SettingPanel* getSettingPanel() const { return panel_; }
    tarnel::Label* getNameLabel() const { return label_; }

    // Where each stage keeps its panel.
    static SettingPanel*& settingHandleFor(int runningView);

    static constexpr int kPanelZ = 1000;

private:
    int stage_ = 0;
    SettingPanel* panel_ = nullptr;     // child of this layer
    tarnel::Label* label_ = nullptr;    // child of this layer
};
