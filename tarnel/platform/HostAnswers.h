// The answers a non-Java host gives to string calls, keyed by class and method.
//
//   HostAnswers answers;
//   answers.set("org/tarnel/lib/TarnelHelper", "getCurrentLanguage", "en");
//   answers.find("org/tarnel/lib/TarnelHelper", "getCurrentLanguage");   // "en"
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace tarnel {

class HostAnswers {
public:
    void set(const std::string& cls, const std::string& method, std::string answer) {
        answers_[{cls, method}] = std::move(answer);
    }
    void remove(const std::string& cls, const std::string& method) { answers_.erase({cls, method}); }
    void clear() { answers_.clear(); }
    std::optional<std::string> find(const std::string& cls, const std::string& method) const {
        const auto found = answers_.find({cls, method});
        if (found == answers_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::pair<std::string, std::string>, std::string> answers_;
};

}  // namespace tarnel
