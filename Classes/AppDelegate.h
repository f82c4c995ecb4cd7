// The game as the engine's application: start-up, going to the background and coming back.
//
// A platform sets the surface size first, then creates and runs the delegate:
//   tarnel::Director::instance().setFrameSize({1280, 720});
//   AppDelegate app;
//   app.run();                                   // start-up; the splash is the running scene
//   while (...) tarnel::Director::instance().mainLoop(1.0f / 60);
#pragma once

#include "tarnel/platform/Application.h"

class AppDelegate : public tarnel::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
