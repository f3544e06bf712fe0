#pragma once
// Pieces of the C++20 library that Emscripten's libc++ (3.1.6) does not have yet, given to
// every file of the browser build. Each is only defined where the library lacks it.

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_to_chars)
namespace library_gaps {
// The shortest "%g" form that reads back as the same value: what the plain floating
// to_chars gives for the values the game prints (prices, factors).
template <class F>
to_chars_result ShortestToChars(char* first, char* last, F value) {
    char text[40];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        F back = is_same_v<F, float> ? strtof(text, nullptr) : strtod(text, nullptr);
        if (back == value) break;
    }
    if (length <= 0 || length > last - first) return {last, errc::value_too_large};
    memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc()};
}
}  // namespace library_gaps

inline to_chars_result to_chars(char* first, char* last, float value) {
    return library_gaps::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return library_gaps::ShortestToChars(first, last, value);
}
#endif

}  // namespace std
