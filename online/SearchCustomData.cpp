/*
 * Turns search conditions into the JSON text of a request field, translating each operator by its
 * position in a table.
 */
#include "online/SearchCustomData.h"

#include "online/MiniJsonExtensions.h"

namespace online {

std::optional<std::string_view> SearchCustomData::OperatorText(eSearchOperator op) {
    // Indexed by the enum's numeric value, so the order must match eSearchOperator:
    // GreaterOrEquals is 4 and gives ">=". The range check covers integers cast to the enum,
    // negative ones included.
    static constexpr std::string_view texts[] = {"=", "!", "%", ">", ">=", "<", "<="};
    int index = static_cast<int>(op);
    if (index < 0 || index >= static_cast<int>(std::size(texts))) return std::nullopt;
    return texts[index];
}

std::string SearchCustomData::ToJson(const std::vector<SearchCustomData>& conditions) {
    JsonList list;
    for (const auto& condition : conditions) {
        if (condition.key.empty()) continue;
        auto object = MakeTable();
        object->Set("key", condition.key);
        object->Set("value", condition.value);
        if (auto text = OperatorText(condition.op)) object->Set("op", std::string(*text));
        list.emplace_back(object);
    }
    // Without this, a list whose conditions all lack a key would be sent as an empty array instead
    // of no filter.
    if (list.empty()) return "";
    return MiniJsonExtensions::toJson(list).value_or("");
}

}  // namespace online
