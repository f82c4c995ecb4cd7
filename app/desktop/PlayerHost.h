// The desktop player's Host: the desktop host's one log line per request and the runner's event
// line ("host CLASS METHOD SIGNATURE ["ARG"]"), plus the share request printing where the shared
// picture is, since there is no share sheet to open.
//
//   PlayerHost host("fr");          // answers the device-language query with "fr"
//   tarnel::setHost(&host);
//   // the game shares: "shared picture: /home/kid/.local/share/belvaro/Image_Save.png"
#pragma once

#include <cstdio>
#include <string>

#include "tarnel/platform/DesktopHost.h"

namespace desktop {

inline constexpr const char* kSharedPictureName = "Image_Save.png";

class PlayerHost final : public tarnel::Host {
public:
    // `out` receives the shared picture's line (standard output by default).
    explicit PlayerHost(const std::string& language, std::FILE* out = stdout);

    void callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                        std::optional<std::string> argument) override;
    std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                                const std::string& signature) override;

private:
    tarnel::DesktopHost logged_;
    std::FILE* out_ = stdout;
};

}  // namespace desktop
