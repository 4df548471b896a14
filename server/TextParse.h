#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// A whole decimal number with optional sign and surrounding blanks; none for anything else.
std::optional<int64_t> ParseInt(std::string_view text);
/// A finite decimal number; none for anything else (NaN and infinities included).
std::optional<double> ParseNumber(std::string_view text);
/// Splits a comma-joined list, dropping empty items.
std::vector<std::string> SplitList(std::string_view text);
/// Splits a comma-joined list of ids; none when an item is not a whole number.
std::optional<std::vector<int64_t>> ParseIdList(std::string_view text);

}  // namespace server
