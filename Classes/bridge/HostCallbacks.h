// What the host's three callbacks do in the game. The JNI entry points queue these onto the
// game thread (Director::runOnGameThread), so they always run between frames.
//
//   tarnel::Director::instance().runOnGameThread([text] { onHostScaleMyView(text); });
#pragma once

#include <string>

// `text` holds the host's scale n; the scene takes n + 1 percent of its height. Anything but
// a whole decimal number with n + 1 in 1..100 is refused with a log line.
void onHostScaleMyView(const std::string& text);
// An ad became available / the ad video was shown: remembered in "isAdColonyAdAvailable".
void onHostAdColonyAdAvailable();
void onHostAdColonyVideoShown();
