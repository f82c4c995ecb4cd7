// Reads a script one command at a time, counting lines, so a run can start before the whole
// script has arrived (standard input) and a bad line is reported with its number.
//
//   ScriptReader reader(stream);
//   while (auto command = reader.next()) run(*command);
//   if (reader.failed()) { std::fprintf(stderr, "%s\n", reader.errorText().c_str()); return 2; }
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "app/headless/ScriptCommand.h"

namespace headless {

class ScriptReader {
public:
    explicit ScriptReader(std::istream& in) : in_(in) {}

    // The next command; nullopt at the end of the script or at a bad line.
    std::optional<ScriptCommand> next();

    bool failed() const { return !error_.empty(); }
    // Number of the last line read, from 1.
    int lineNumber() const { return lineNumber_; }
    // "line N: message".
    std::string errorText() const;

private:
    std::istream& in_;
    int lineNumber_ = 0;
    std::string error_;
};

}  // namespace headless
