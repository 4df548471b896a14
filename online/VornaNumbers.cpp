/*
 * Reads JSON numbers and numeric strings as C++ numbers, and writes doubles as text. Strings go
 * through one path: they are trimmed, lose one leading plus sign, and must then be consumed whole
 * by from_chars. Input that fails gives an empty optional, which ToInt alone folds into 0.
 */
#include "online/VornaNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace online {
namespace {

std::string_view trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars is locale-free; a leading "+" is allowed as the service's writers may put one.
template <class T>
std::optional<T> parse(std::string_view text) {
    std::string_view s = trimmed(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Only one plus sign is dropped, so "++5" and "+ 5" give nothing.
    if (s.empty() || s.front() == '+' || s.front() == ' ') return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Stopping early counts as failure: read as an integer, "3.0" ends at the dot and gives
    // nothing. A number too large for T fails through ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> VornaNumbers::ToInteger(const JsonValue& value) {
    if (value.isInteger()) return std::get<std::int64_t>(value.storage());
    if (value.isDouble()) {
        // The number's text is plain digits exactly when it is a whole number that fits.
        double d = value.asDouble();
        // The bound lies just under 2^63 (about 9.223e18), so the cast cannot overflow, which
        // would be undefined behaviour.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (value.isString()) return parse<std::int64_t>(value.asString());
    return std::nullopt;
}

int VornaNumbers::ToInt(const JsonValue* value) {
    if (!value) return 0;
    auto n = ToInteger(*value);
    // Checked while still 64 bits wide: 2147483648 gives 0 instead of a wrapped negative number.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(*n);
}

std::optional<double> VornaNumbers::ToDouble(const JsonValue& value) {
    if (value.isNumber()) return value.asDouble();
    if (!value.isString()) return std::nullopt;
    auto d = parse<double>(value.asString());
    // from_chars also accepts "inf" and "nan" as text, so those are turned away here.
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

std::string VornaNumbers::Format(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[40];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3". The longest such text, like
    // "-1.23456789012345e-308", has 22 characters and fits the buffer.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string text(buf, ec == std::errc() ? end : buf);
    // The exponent as the platform's general format writes it: "1E+15", not "1e+15".
    if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

}  // namespace online
