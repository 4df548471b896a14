#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The version list of the content download: "\n"-separated lines of ","-separated fields, no quoting; field 1 is
/// the row's key (exact match), the first line with a key wins, and an empty line is a row under the empty key.
class VersionList {
public:
    using Rows = std::map<std::string, std::vector<std::string>, std::less<>>;

    /// Adds the rows of `text` not yet in `rows`; returns the lines taken, in order.
    static std::vector<std::string> Read(std::string_view text, Rows& rows);
    /// Field `index` (0-based) of a row read as a signed decimal integer, white space around it allowed; nothing
    /// when the row is shorter or the field is not such a number.
    static std::optional<int> Number(const std::vector<std::string>& row, std::size_t index);
};
