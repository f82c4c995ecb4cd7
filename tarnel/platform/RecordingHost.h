// A Host that records every call and answers string calls from a table (tests, headless runner).
//
// Each call is kept in calls() and traced as "host CLASS METHOD SIGNATURE" plus ' "ARG"' when
// there is an argument.
//
//   tarnel::RecordingHost recorder;
//   recorder.setStringAnswer("org/tarnel/lib/TarnelHelper", "getCurrentLanguage", "pt");
//   tarnel::setHost(&recorder);
//   ...
//   EXPECT_EQ(recorder.calls().back().method, "shareImage");
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tarnel/platform/Host.h"
#include "tarnel/platform/HostAnswers.h"

namespace tarnel {

struct HostCall {
    std::string cls;
    std::string method;
    std::string signature;
    std::optional<std::string> argument;
    bool operator==(const HostCall&) const = default;
};

class RecordingHost final : public Host {
public:
    void callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                        std::optional<std::string> argument) override;
    std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                                const std::string& signature) override;

    const std::vector<HostCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // What callStaticString answers for this class and method; unset ones answer std::nullopt.
    void setStringAnswer(const std::string& cls, const std::string& method, std::string answer) {
        answers_.set(cls, method, std::move(answer));
    }
    void clearStringAnswer(const std::string& cls, const std::string& method) { answers_.remove(cls, method); }
    // No calls, no answers.
    void reset();

private:
    void record(HostCall call);

    std::vector<HostCall> calls_;
    HostAnswers answers_;
};

}  // namespace tarnel
