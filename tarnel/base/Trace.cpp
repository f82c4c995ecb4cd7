/*
 * Routes event lines to one shared sink, empty until setTraceSink fills it, and formats the
 * numbers and strings they carry.
 */
#include "tarnel/base/Trace.h"

#include <charconv>
#include <utility>

namespace tarnel {
namespace {
TraceSink& currentSink() {
    // Built on first call, so even a trace from another static's constructor finds it ready.
    static TraceSink sink;
    return sink;
}
}  // namespace

void trace(const std::string& line) {
    if (const TraceSink& sink = currentSink()) sink(line);
}

TraceSink setTraceSink(TraceSink sink) { return std::exchange(currentSink(), std::move(sink)); }

bool traceEnabled() { return static_cast<bool>(currentSink()); }

std::string formatTraceNumber(double value) {
    char buffer[64];
    // Floats are stored as float: print the shortest text for the float, not the double.
    const auto narrowed = static_cast<float>(value);
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, narrowed);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // 1 prints as "1" and gains ".0"; the 'e' spares "1e+20", the 'n' spares "nan" and "inf".
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

std::string quoteTrace(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        // A raw newline would split one event over two lines.
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace tarnel
