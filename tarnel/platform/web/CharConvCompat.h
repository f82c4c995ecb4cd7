// Floating-point std::to_chars / std::from_chars for emscripten's libc++ 14, which lacks them.
// Included ahead of every file of the browser build only; the native standard library has its own.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

_LIBCPP_BEGIN_NAMESPACE_STD

namespace tarnel_compat {

// Shortest text that reads back as the same float: fixed or scientific, whichever is shorter.
inline to_chars_result shortest(char* first, char* last, double value, bool isFloat) {
    char text[64];
    if (value != value || value - value != 0) {
        std::snprintf(text, sizeof text, "%g", value);  // inf, -inf, nan
    } else {
        int digits = 1;
        for (; digits < 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
            const bool same = isFloat ? std::strtof(text, nullptr) == static_cast<float>(value)
                                      : std::strtod(text, nullptr) == value;
            if (same) break;
        }
        std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
        const char* e = std::strchr(text, 'e');
        const int exponent = e ? std::atoi(e + 1) : 0;
        char fixed[400];
        std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent), value);
        // Scientific as to_chars writes it: mantissa without trailing zeros, e+XX.
        std::string mantissa(text, e ? static_cast<size_t>(e - text) : std::strlen(text));
        char scientific[64];
        std::snprintf(scientific, sizeof scientific, "%se%c%02d", mantissa.c_str(), exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        std::snprintf(text, sizeof text, "%s", std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific);
    }
    const size_t length = std::strlen(text);
    if (static_cast<size_t>(last - first) < length) return {last, errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, errc()};
}

template <class T>
inline from_chars_result parse(const char* first, const char* last, T& value) {
    // from_chars takes no leading blanks, no '+' and no hexadecimal prefix; strtod would.
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+') {
        return {first, errc::invalid_argument};
    }
    std::string text(first, last);
    if (text.find_first_of("xX") != std::string::npos) return {first, errc::invalid_argument};
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    value = static_cast<T>(parsed);
    return {first + (end - text.c_str()), errc()};
}

}  // namespace tarnel_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    return tarnel_compat::shortest(first, last, value, true);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tarnel_compat::shortest(first, last, value, false);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return tarnel_compat::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return tarnel_compat::parse(first, last, value);
}

_LIBCPP_END_NAMESPACE_STD

#endif
