/*
 * Maps stage numbers to neighbours, display names and scenes. A single range test, kFirstStage to
 * kLastStage, decides what counts as a stage, and the functions that use it answer 0 or nullptr
 * outside that range. Callers can thus walk the chain until they get 0 and build a scene only when
 * one is needed.
 */
#include "StageChain.h"

#include "HairSalon.h"
#include "Level_Screen.h"
#include "P2_MakeUp.h"
#include "P3_MakeUp_View.h"
#include "PlaceholderStage.h"
#include "SpaView.h"
#include "p4_DressUp_View.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/scene/Label.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/Scene.h"

namespace {

bool inChain(int runningView) { return runningView >= kFirstStage && runningView <= kLastStage; }

}  // namespace

// Gives 0 both at the start of the chain and for a number outside it; stage 3 gives 2.
int previousStage(int runningView) { return inChain(runningView) && runningView > kFirstStage ? runningView - 1 : 0; }

int nextStage(int runningView) { return inChain(runningView) && runningView < kLastStage ? runningView + 1 : 0; }

const char* stageName(int runningView) {
    switch (runningView) {
        case 1: return "Hair salon";
        case 2: return "Spa";
        case 3: return "Make-up application";
        case 4: return "Make-up styling";
        case 5: return "Dress-up";
        default: return "";
    }
}

tarnel::Scene* stageScene(int runningView) {
    if (!inChain(runningView)) {
        tarnel::log("stages: no stage number %d", runningView);
        return nullptr;
    }
    // Each stage's own scene takes the place of its placeholder as the stage is built.
    if (runningView == 1) return HairSalon::scene();
    if (runningView == 2) return SpaView::scene();
    if (runningView == 3) return P2_MakeUp::scene();
    if (runningView == 4) return P3_MakeUp_View::scene();
    if (runningView == 5) return p4_DressUp_View::scene();
    // Reached only by a number inside the chain that has no line above.
    return PlaceholderStage::scene(runningView);
}

tarnel::Scene* levelScreenScene() { return Level_Screen::scene(); }
