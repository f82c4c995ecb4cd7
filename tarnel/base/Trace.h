// One line per observable event (host calls, sounds, stored settings, scene changes, files,
// notifications), for the headless runner's --events output and for tests.
//
// Forms, exactly as scripts and tests read them:
//   scene NAME                              the running scene changed
//   host CLASS METHOD SIGNATURE ["ARG"]     one static Java call
//   music play "FILE" loop|once / music pause / music resume / music volume V
//   effects volume V / effect play "FILE" id=N / effect stop id=N / effect stop-all
//   setting KEY VALUE                       one stored setting written (strings quoted)
//   notify NAME                             a notification posted
//   file NAME                               a file written to the writable folder
// Volumes and float settings are printed by formatTraceNumber (1.0, 0.0, 0.5).
//
//   tarnel::trace("notify " + name);
#pragma once

#include <functional>
#include <string>

namespace tarnel {

using TraceSink = std::function<void(const std::string& line)>;

// Sends one event line to the installed sink; nothing happens without a sink.
void trace(const std::string& line);
// Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);
bool traceEnabled();

// Shortest text that reads back as the same float, always with a decimal point ("1.0", "0.4166667").
std::string formatTraceNumber(double value);
// Quotes text for a trace line, escaping quotes and backslashes.
std::string quoteTrace(const std::string& text);

}  // namespace tarnel
