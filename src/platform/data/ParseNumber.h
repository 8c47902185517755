#pragma once
// A whole-text number: the text is exactly one number in the C locale's plain form (no
// leading space or '+', no trailing text), as std::from_chars reads it. Some standard
// libraries (the web toolchain's) lack from_chars for floating point; there strtod reads it,
// after the same checks.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace sl {

#if defined(__cpp_lib_to_chars)
inline constexpr bool kFloatFromChars = true;
#else
inline constexpr bool kFloatFromChars = false;
#endif

/// A floating-point number read by strtod with from_chars's rules (the fallback above).
template <class T>
std::optional<T> ParseDecimal(std::string_view text) {
    static_assert(std::is_floating_point_v<T>);
    if (text.empty() || text.front() == '+' ||
        text.find_first_of(" \t\n\v\f\rxX") != std::string_view::npos)
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(d);
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    if constexpr (std::is_floating_point_v<T> && !kFloatFromChars) {
        return ParseDecimal<T>(text);
    } else {
        T v{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return v;
    }
}

} // namespace sl
