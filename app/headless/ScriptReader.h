// Reads a script one command at a time, counting lines, so a run can start before the whole
// script has arrived (standard input) and a bad line is reported with its number.
//
// After a `recording` line the script is a recording, written as it went: a last line that ends
// without a newline was cut off (as when the player crashed mid-write) and is not run.
//
//   ScriptReader reader(stream);
//   applyArgs(reader.firstLine());                 // read ahead; next() still returns it
//   while (auto command = reader.next()) run(*command);
//   if (reader.failed()) { std::fprintf(stderr, "%s\n", reader.errorText().c_str()); return 2; }
//   if (reader.endedMidLine()) log("... line %d was cut off", reader.lineNumber());
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "app/headless/ScriptCommand.h"

namespace headless {

class ScriptReader {
public:
    explicit ScriptReader(std::istream& in) : in_(in) {}

    // The script's first line (empty for an empty script), read ahead of the commands.
    const std::string& firstLine();

    // The next command; nullopt at the end of the script, at a bad line or at a cut-off line.
    std::optional<ScriptCommand> next();

    bool failed() const { return !error_.empty(); }
    // The script is a recording whose last line has no newline; that line was not run.
    bool endedMidLine() const { return endedMidLine_; }
    // Number of the last line read, from 1.
    int lineNumber() const { return lineNumber_; }
    // "line N: message".
    std::string errorText() const;

private:
    // False at the end; `terminated` says whether the line ended with a newline.
    bool readLine(std::string& text, bool& terminated);

    std::istream& in_;
    int lineNumber_ = 0;
    std::string error_;
    bool recording_ = false;
    bool endedMidLine_ = false;
    std::optional<std::string> firstLine_;   // read ahead, not yet returned by readLine
    bool firstLineTerminated_ = false;
    bool firstLineTaken_ = false;
};

}  // namespace headless
