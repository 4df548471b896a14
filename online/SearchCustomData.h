#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace online {

/// The comparison of a custom-data condition.
enum class eSearchOperator : int {
    Equals = 0,
    Disequals = 1,
    Like = 2,
    Greater = 3,
    GreaterOrEquals = 4,
    Lower = 5,
    LowerOrEquals = 6,
};

/// One condition of a directory search on the users' custom data.
struct SearchCustomData {
    std::string key;
    eSearchOperator op = eSearchOperator::Equals;
    std::string value;

    SearchCustomData() = default;
    SearchCustomData(std::string key, eSearchOperator op, std::string value)
        : key(std::move(key)), op(op), value(std::move(value)) {}

    /// The operator's text ("=", "!", "%", ">", ">=", "<", "<="); none for a value outside the list.
    static std::optional<std::string_view> OperatorText(eSearchOperator op);
    /// The "CustomData" field of a search: the JSON text of an array of {"key", "value", "op"} objects, one per
    /// condition with a key ("op" left out for an unknown operator); "" when no condition has a key.
    static std::string ToJson(const std::vector<SearchCustomData>& conditions);
};

}  // namespace online
