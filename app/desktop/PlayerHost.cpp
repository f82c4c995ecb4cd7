/*
 * Answers the game's host calls by tracing each one and passing it to the wrapped desktop host;
 * one particular void call also prints where the shared picture is. The language given at
 * construction is stored in the wrapped host as a ready answer, and string queries return whatever
 * that host says.
 */
#include "app/desktop/PlayerHost.h"

#include "tarnel/base/Trace.h"
#include "tarnel/platform/FileUtils.h"

namespace desktop {
namespace {

// The event line the headless runner's host gives the same call, so a session and its replay agree.
void traceCall(const std::string& cls, const std::string& method, const std::string& signature,
               const std::optional<std::string>& argument) {
    // Checked first, so no line is built while tracing is off.
    if (!tarnel::traceEnabled()) return;
    std::string line = "host " + cls + " " + method + " " + signature;
    if (argument) line += " " + tarnel::quoteTrace(*argument);
    tarnel::trace(line);
}

}  // namespace

PlayerHost::PlayerHost(const std::string& language, std::FILE* out) : out_(out) {
    logged_.setStringAnswer("org/tarnel/lib/TarnelHelper", "getCurrentLanguage", language);
}

void PlayerHost::callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                                std::optional<std::string> argument) {
    traceCall(cls, method, signature, argument);
    logged_.callStaticVoid(cls, method, signature, argument);
    // Class and method must both match; the signature is not compared. The call has been traced
    // and logged by now either way.
    if (cls != "com/sandreel/tarnel/jni/AndroidJNI" || method != "SaveImageAndroidJNI") return;
    const std::string path = tarnel::FileUtils::instance().writableFilePath(kSharedPictureName);
    if (path.empty()) {
        std::fprintf(out_, "shared picture: none (no writable folder)\n");
    } else {
        std::fprintf(out_, "shared picture: %s\n", path.c_str());
    }
    // Flushed at once, so a reader on a pipe sees the line while the game still runs.
    std::fflush(out_);
}

std::optional<std::string> PlayerHost::callStaticString(const std::string& cls, const std::string& method,
                                                        const std::string& signature) {
    traceCall(cls, method, signature, std::nullopt);
    return logged_.callStaticString(cls, method, signature);
}

}  // namespace desktop
