// The headless runner running the game itself.
#include "AppDelegate.h"
#include "app/headless/AppBinding.h"
#include "bridge/HostCallbacks.h"

namespace headless {

AppBinding appBinding() {
    AppBinding binding;
    binding.name = "the game";
    // Each call makes a new delegate, owned by the caller.
    binding.createApplication = [] { return std::make_unique<AppDelegate>(); };
    // Only ScaleMyView passes its argument on; the other two drop it. Without a default case, a
    // value matching none of the three does nothing.
    binding.hostCallback = [](HostCallback callback, const std::string& argument) {
        switch (callback) {
            case HostCallback::ScaleMyView: onHostScaleMyView(argument); break;
            case HostCallback::IsAdColonyAdAvailable: onHostAdColonyAdAvailable(); break;
            case HostCallback::AdColonyVideoShown: onHostAdColonyVideoShown(); break;
        }
    };
    return binding;
}

}  // namespace headless
