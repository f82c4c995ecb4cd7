/*
 * Both kinds of call pass through record(), which stores the call and then traces it. A string
 * call next looks up its answer by class and method alone, so its signature is recorded but does
 * not affect the answer.
 */
#include "tarnel/platform/RecordingHost.h"

#include "tarnel/base/Trace.h"

namespace tarnel {

void RecordingHost::record(HostCall call) {
    // Built before the move below, which may leave the strings of call empty.
    std::string line = "host " + call.cls + " " + call.method + " " + call.signature;
    if (call.argument) line += " " + quoteTrace(*call.argument);
    calls_.push_back(std::move(call));
    trace(line);
}

void RecordingHost::callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                                   std::optional<std::string> argument) {
    record({cls, method, signature, std::move(argument)});
}

std::optional<std::string> RecordingHost::callStaticString(const std::string& cls, const std::string& method,
                                                           const std::string& signature) {
    record({cls, method, signature, std::nullopt});
    return answers_.find(cls, method);
}

void RecordingHost::reset() {
    calls_.clear();
    answers_.clear();
}

}  // namespace tarnel
