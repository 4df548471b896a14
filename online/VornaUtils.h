#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "online/DateTime.h"

namespace online {

/// Dates as the service writes them: "yyyy-MM-dd HH:mm:ss", invariant culture, 24-hour clock, no time zone.
class VornaUtils {
public:
    static constexpr std::string_view DateFormat = "yyyy-MM-dd HH:mm:ss";

    /// The date `me` spells exactly in `format`, or none. The format knows yyyy, MM/M, dd/d, HH/H, mm/m and ss/s
    /// (the doubled forms take exactly two digits, the single ones one or two); every other character must match
    /// itself. Only the invariant culture exists.
    static std::optional<DateTime> ToDatetime(std::string_view me, std::string_view format = DateFormat);
    /// As ToDatetime, else `defaultValue` when given, else DateTime::MinValue().
    static DateTime ToDatetimeOrDefault(std::string_view me, std::optional<DateTime> defaultValue = std::nullopt,
                                        std::string_view format = DateFormat);
    /// `date` written in `format` (same tokens as ToDatetime).
    static std::string ToText(DateTime date, std::string_view format = DateFormat);
};

}  // namespace online
