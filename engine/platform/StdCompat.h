#pragma once
// The two pieces of C++20 the browser build's standard library (emscripten 3.1.6's libc++) lacks,
// supplied so that the code stays written against the standard:
// - <coroutine>: it has only <experimental/coroutine>, which clang 14 accepts for C++20 coroutines;
//   its names are brought into std.
// - std::from_chars and std::to_chars for float and double: it converts integers only. The
//   overloads below read the same text (decimal or exponent form, "inf", "nan"; no leading blank,
//   '+' or hex prefix) through strtod/strtof, which round correctly, so a number reads to the same
//   bits as on the desktop; and write the same shortest text that reads back to the same value
//   (fixed or exponent form, whichever is shorter, fixed on a tie).
// Include this header instead of <coroutine>, and wherever std::from_chars or std::to_chars
// converts a float or double.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
namespace fd_compat {

template <class T, class Strto>
from_chars_result parseFloat(const char* first, const char* last, T& value, chars_format fmt, Strto strto) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // strtod also takes blanks, '+' and hex "0x" forms, which from_chars does not.
    const bool starts = p < last && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'i' || *p == 'I' ||
                                     *p == 'n' || *p == 'N');
    if (!starts || (fmt != chars_format::hex && p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
        return {first, errc::invalid_argument};
    // strtod needs a terminated string; numbers are short, so a bounded copy does.
    const std::string text(first, static_cast<size_t>(last - first) < 512 ? last : first + 512);
    errno = 0;
    char* end = nullptr;
    const T parsed = strto(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE && std::isinf(parsed)) return {ptr, errc::result_out_of_range};
    value = parsed;  // an underflow to a denormal or zero is a value, as from_chars gives it
    return {ptr, errc()};
}

// The shortest text of `value` that strto reads back as the same value.
template <class T, class Strto>
to_chars_result shortestText(char* first, char* last, T value, int maxDigits, Strto strto) {
    char text[64];
    if (std::isnan(value)) std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
    else if (std::isinf(value)) std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    else if (value == 0) std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-0" : "0");
    else {
        char scientific[40];
        int digits = 1;
        for (; digits < maxDigits; ++digits) {
            std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
            if (strto(scientific, nullptr) == value) break;
        }
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
        const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
        char fixed[400];
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        std::snprintf(text, sizeof text, "%s", std::strlen(fixed) <= std::strlen(scientific) && std::strlen(fixed) < sizeof text
                                                  ? fixed : scientific);
    }
    const size_t n = std::strlen(text);
    if (static_cast<size_t>(last - first) < n) return {last, errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, errc()};
}

}  // namespace fd_compat

inline to_chars_result to_chars(char* first, char* last, double value) {
    return fd_compat::shortestText(first, last, value, 17, [](const char* s, char** e) { return std::strtod(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return fd_compat::shortestText(first, last, value, 9, [](const char* s, char** e) { return std::strtof(s, e); });
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return fd_compat::parseFloat(first, last, value, fmt, [](const char* s, char** e) { return std::strtod(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return fd_compat::parseFloat(first, last, value, fmt, [](const char* s, char** e) { return std::strtof(s, e); });
}

}  // namespace std
#endif
