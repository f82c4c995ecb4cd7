/*
 * Pulls lines from a stream on demand and returns the commands in them, skipping blank lines. A
 * line read ahead by firstLine is kept and handed out by readLine before the stream is touched
 * again, so next sees it in order. An error or a cut-off recording line ends the reading for good.
 */
#include "app/headless/ScriptReader.h"

namespace headless {

const std::string& ScriptReader::firstLine() {
    static const std::string kNone;
    if (!firstLine_ && !firstLineTaken_ && lineNumber_ == 0) {
        std::string text;
        if (std::getline(in_, text)) {
            // getline sets eof only when input ends before a newline, which marks the line as
            // unterminated.
            firstLineTerminated_ = !in_.eof();
            firstLine_ = std::move(text);
        } else {
            firstLine_ = std::string();
            firstLineTaken_ = true;  // nothing there: the script is empty
        }
    }
    return firstLine_ ? *firstLine_ : kNone;
}

bool ScriptReader::readLine(std::string& text, bool& terminated) {
    if (firstLine_ && !firstLineTaken_) {
        firstLineTaken_ = true;
        text = std::move(*firstLine_);
        terminated = firstLineTerminated_;
        return true;
    }
    if (firstLineTaken_ && lineNumber_ == 0) return false;  // the read-ahead found an empty script
    if (!std::getline(in_, text)) return false;
    terminated = !in_.eof();
    return true;
}

std::optional<ScriptCommand> ScriptReader::next() {
    if (failed() || endedMidLine_) return std::nullopt;
    std::string text;
    bool terminated = true;
    while (readLine(text, terminated)) {
        // Blank and comment lines count too, so errorText gives the line's position in the script.
        ++lineNumber_;
        // Before `recording`, a last line without a newline is still run.
        if (recording_ && !terminated) {
            endedMidLine_ = true;
            return std::nullopt;
        }
        ScriptLine line = parseScriptLine(text);
        if (!line.error.empty()) {
            error_ = std::move(line.error);
            return std::nullopt;
        }
        if (!line.command) continue;
        if (line.command->kind == CommandKind::Recording) recording_ = true;
        return line.command;
    }
    return std::nullopt;
}

std::string ScriptReader::errorText() const { return "line " + std::to_string(lineNumber_) + ": " + error_; }

}  // namespace headless
