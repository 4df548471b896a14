#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "online/JsonValue.h"

namespace online {

/// Numbers in replies, read through their text: a JSON number and the text of one read alike ("7" and 7 give 7).
/// Every reading and writing here uses "." as the decimal separator, whatever the process's locale.
class VornaNumbers {
public:
    /// The value as a signed 64-bit decimal integer (blanks around it and a leading "+" allowed): 3 and "3"
    /// give 3; 3.5, "3.0", "abc", none, lists and tables give nothing.
    static std::optional<std::int64_t> ToInteger(const JsonValue& value);
    /// ToInteger, then 0 for anything that is not an integer or does not fit 32 bits.
    static int ToInt(const JsonValue* value);
    /// The value as a finite decimal number: 1234, "1234.0" and " 1234 " all give 1234.
    static std::optional<double> ToDouble(const JsonValue& value);
    /// `value` in general form with up to 15 significant digits: 1234.0 gives "1234", -2.5 gives "-2.5",
    /// 1e15 gives "1E+15".
    static std::string Format(double value);
};

}  // namespace online
