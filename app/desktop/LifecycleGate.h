// Going to the background and coming back, each told to the application once: a window that
// is minimised and loses focus goes to the background one time, and returns one time.
//
//   LifecycleGate gate(app);
//   gate.enterBackground();    // applicationDidEnterBackground
//   gate.enterBackground();    // nothing: already there
//   gate.enterForeground();    // applicationWillEnterForeground
#pragma once

#include "tarnel/platform/Application.h"

namespace desktop {

class LifecycleGate {
public:
    explicit LifecycleGate(tarnel::Application& app) : app_(app) {}

    // True when the application was told (it was not there already).
    bool enterBackground();
    bool enterForeground();
    bool inBackground() const { return background_; }

private:
    tarnel::Application& app_;
    bool background_ = false;
};

}  // namespace desktop
