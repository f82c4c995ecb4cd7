// printf-style diagnostics. Lines go to stderr unless a sink is installed (tests capture them).
//
//   tarnel::log("texture: cannot read %s", path.c_str());
#pragma once

#include <functional>
#include <string>

namespace tarnel {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void log(const char* format, ...);

using LogSink = std::function<void(const std::string& line)>;
// Replaces where log lines go; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace tarnel
