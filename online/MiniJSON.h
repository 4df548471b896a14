#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "online/JsonValue.h"
#include "online/OrderedTextMap.h"

namespace online {

/// The JSON reader and writer of the client.
class MiniJSON {
public:
    /// Room the writer reserves up front.
    static constexpr size_t BUILDER_CAPACITY = 2000;

    /// Reads one value from the start of `json` (what follows it is ignored). A failure, or the word null, gives
    /// none; a partly read object or list is never returned.
    static JsonValue jsonDecode(std::string_view json);

    /// Writes `json` as pure ASCII text, ", " between members and values. No text when some value, at any depth,
    /// cannot be written (a number that is not finite), or when lists and tables nest deeper than the reader
    /// reads (512 levels; a table that holds itself never ends).
    static std::optional<std::string> jsonEncode(const JsonValue& json);
    static std::optional<std::string> jsonEncode(const JsonTable& json);
    static std::optional<std::string> jsonEncode(const JsonList& json);
    static std::optional<std::string> jsonEncode(const OrderedTextMap& json);

    /// A number as the writer writes it: up to 15 significant digits, plain digits for integral values below
    /// 10^15, exponent form ("1E+15") beyond.
    static std::string FormatNumber(double value);
};

}  // namespace online
