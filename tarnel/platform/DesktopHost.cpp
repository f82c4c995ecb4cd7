/*
 * Turns each host call into a log line. String calls also look up an answer by class and method,
 * so the signature is logged but has no effect on the result.
 */
#include "tarnel/platform/DesktopHost.h"

#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"

namespace tarnel {

void DesktopHost::callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                                 std::optional<std::string> argument) {
    const std::string shown = argument ? " " + quoteTrace(*argument) : std::string();
    log("host: %s.%s%s%s", cls.c_str(), method.c_str(), signature.c_str(), shown.c_str());
}

std::optional<std::string> DesktopHost::callStaticString(const std::string& cls, const std::string& method,
                                                         const std::string& signature) {
    auto answer = answers_.find(cls, method);
    // A temporary made in this call lives until log() returns, so the c_str() pointer stays valid.
    log("host: %s.%s%s -> %s", cls.c_str(), method.c_str(), signature.c_str(),
        answer ? quoteTrace(*answer).c_str() : "null");
    return answer;
}

}  // namespace tarnel
