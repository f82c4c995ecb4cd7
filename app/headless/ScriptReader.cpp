#include "app/headless/ScriptReader.h"

namespace headless {

std::optional<ScriptCommand> ScriptReader::next() {
    if (failed()) return std::nullopt;
    std::string text;
    while (std::getline(in_, text)) {
        ++lineNumber_;
        ScriptLine line = parseScriptLine(text);
        if (!line.error.empty()) {
            error_ = std::move(line.error);
            return std::nullopt;
        }
        if (line.command) return line.command;
    }
    return std::nullopt;
}

std::string ScriptReader::errorText() const { return "line " + std::to_string(lineNumber_) + ": " + error_; }

}  // namespace headless
