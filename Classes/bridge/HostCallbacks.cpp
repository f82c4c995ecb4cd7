#include "bridge/HostCallbacks.h"

#include <charconv>

#include "GameState.h"
#include "bridge/demoClass.h"
#include "tarnel/base/Log.h"
#include "tarnel/platform/UserDefault.h"

namespace {

// The host's text as one bounded log line: control bytes would split or forge lines.
std::string shownText(const std::string& text) {
    constexpr size_t kShown = 40;
    std::string shown;
    for (const char c : text.substr(0, kShown)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    if (text.size() > kShown) shown += "...";
    return shown;
}

}  // namespace

void onHostScaleMyView(const std::string& text) {
    int n = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [stop, error] = std::from_chars(begin, end, n);
    // Only a whole number whose n + 1 is a real share of the height may squeeze the scene.
    if (text.empty() || error != std::errc() || stop != end || n < 0 || n > 99) {
        tarnel::log("scale: host text \"%s\" is not a scale 0..99, ignored", shownText(text).c_str());
        return;
    }
    ScalePixels = static_cast<float>(n + 1);
    demoClass::ScaleMyView_Global();
}

namespace {

// There is no message box in the engine; the host's notice goes to the log.
void storeAdAvailable(const char* notice, bool available) {
    tarnel::log("%s: %s", notice, notice);
    auto& settings = tarnel::UserDefault::instance();
    settings.setBoolForKey("isAdColonyAdAvailable", available);
    settings.flush();
}

}  // namespace

void onHostAdColonyAdAvailable() { storeAdAvailable("AdColony ad Available", true); }

void onHostAdColonyVideoShown() { storeAdAvailable("AdColony Video Compelte", false); }
