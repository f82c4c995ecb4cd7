// The fixed chain of stages the setting panel walks, and the scenes each link opens.
//
// hair salon (1) -> spa (2) -> make-up application (3) -> make-up styling (4) -> dress-up (5);
// the numbers are the values of Running_View.
//
//   if (int next = nextStage(Running_View)) director.replaceScene(IrisTransition::create(0.5f, stageScene(next)));
//   director.replaceScene(IrisTransition::create(1.0f, levelScreenScene()));
#pragma once

namespace tarnel {
class Scene;
}

inline constexpr int kFirstStage = 1;
inline constexpr int kLastStage = 5;

// The stage before / after `runningView` along the chain; 0 when there is none.
int previousStage(int runningView);
int nextStage(int runningView);

// The stage's name as players read it ("Spa"); "" for a number outside the chain.
const char* stageName(int runningView);

// A new scene of the stage numbered `runningView`; null (and one log line) outside 1..5.
tarnel::Scene* stageScene(int runningView);

// A new scene of the level building. The one place stages and the setting panel go through
// to leave for the building.
tarnel::Scene* levelScreenScene();
