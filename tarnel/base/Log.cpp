/*
 * Formats a message and hands it to the installed sink, or to stderr when there is none.
 */
#include "tarnel/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace tarnel {
namespace {
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up a va_list, so it gets a copy and args stays fresh for the real
    // write.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);

    if (const LogSink& sink = currentSink()) {
        sink(line);
    } else {
        std::fprintf(stderr, "tarnel: %s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink sink) { return std::exchange(currentSink(), std::move(sink)); }

}  // namespace tarnel
