// The browser build's Host: one log line per request as on the desktop (and the headless
// runner's trace line), the device language
// from the browser, and the shared picture offered through Web Share or as a download.
//
//   tarnel::WebHost host("fr");
//   tarnel::setHost(&host);
#pragma once

#include <string>

#include "tarnel/platform/DesktopHost.h"

namespace tarnel {

class WebHost final : public Host {
public:
    explicit WebHost(const std::string& language);
    void callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                        std::optional<std::string> argument) override;
    std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                                const std::string& signature) override;

    static constexpr const char* kSharedPictureName = "Image_Save.png";

private:
    DesktopHost logged_;
};

// The browser's first language, two letters ("en" when it tells none).
std::string browserLanguage();

}  // namespace tarnel
