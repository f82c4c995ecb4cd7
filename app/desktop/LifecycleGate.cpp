/*
 * Each call flips the flag before telling the application, so a repeated call, even from inside
 * the callback, returns false.
 */
#include "app/desktop/LifecycleGate.h"

namespace desktop {

bool LifecycleGate::enterBackground() {
    if (background_) return false;
    background_ = true;
    app_.applicationDidEnterBackground();
    return true;
}

bool LifecycleGate::enterForeground() {
    if (!background_) return false;
    background_ = false;
    app_.applicationWillEnterForeground();
    return true;
}

}  // namespace desktop
