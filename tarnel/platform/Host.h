// The game's requests to its host, each one static Java method call.
//
// On Android the JNI backend calls into the Java host; tests and the headless runner record
// the calls (RecordingHost, also what host() gives when nothing is set); the desktop player
// logs them (DesktopHost).
//
//   tarnel::host()->callStaticVoid("org/tarnel/lib/TarnelHelper", "openUrl", "(Ljava/lang/String;)V",
//                                  "https://example.org");
//   auto language = tarnel::host()->callStaticString("org/tarnel/lib/TarnelHelper", "getCurrentLanguage",
//                                                    "()Ljava/lang/String;");
#pragma once

#include <optional>
#include <string>

namespace tarnel {

class Host {
public:
    virtual ~Host() = default;

    // `cls` uses slashes ("org/tarnel/lib/TarnelHelper"); `signature` is the JNI one.
    virtual void callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                                std::optional<std::string> argument) = 0;
    // std::nullopt when the host has no answer (missing method, null string).
    virtual std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                                        const std::string& signature) = 0;
};

// The host in use; a process-wide RecordingHost when none is set. Never null.
Host* host();
// Not owned; null goes back to the recording host.
void setHost(Host* backend);

}  // namespace tarnel
