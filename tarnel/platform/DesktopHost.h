// The desktop player's Host: there is no Java, so each call becomes one log line (a shared
// picture's path shows up there) and string calls answer from a table.
//
//   tarnel::DesktopHost desktop;
//   desktop.setStringAnswer("org/tarnel/lib/TarnelHelper", "getCurrentLanguage", "en");
//   tarnel::setHost(&desktop);
#pragma once

#include "tarnel/platform/Host.h"
#include "tarnel/platform/HostAnswers.h"

namespace tarnel {

class DesktopHost final : public Host {
public:
    void callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                        std::optional<std::string> argument) override;
    std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                                const std::string& signature) override;

    void setStringAnswer(const std::string& cls, const std::string& method, std::string answer) {
        answers_.set(cls, method, std::move(answer));
    }

private:
    HostAnswers answers_;
};

}  // namespace tarnel
