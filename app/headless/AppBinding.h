// What the headless runner runs: the application to create and where host callbacks go.
//
// The runner itself knows no game; the executable links one binding: the game's delegate
// (GameBinding.cpp) or, when the game is not part of the build, a tiny demo (DemoBinding.cpp).
//
//   AppBinding binding = appBinding();
//   auto app = binding.createApplication();
//   app->run();
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/headless/ScriptCommand.h"
#include "tarnel/platform/Application.h"

namespace headless {

struct AppBinding {
    std::string name;  // for the log line at start
    std::function<std::unique_ptr<tarnel::Application>()> createApplication;
    // Runs one host callback on the game thread; empty when the application has none.
    std::function<void(HostCallback callback, const std::string& argument)> hostCallback;
};

// Defined by the binding the executable links.
AppBinding appBinding();

}  // namespace headless
