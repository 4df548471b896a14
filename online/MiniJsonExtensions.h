#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "online/JsonValue.h"
#include "online/OrderedTextMap.h"

namespace online {

/// Typed shortcuts over MiniJSON.
class MiniJsonExtensions {
public:
    /// The table `json` decodes to; null when it does not decode to an object.
    static JsonTablePtr hashtableFromJson(std::string_view json);
    /// The list `json` decodes to; null when it does not decode to an array.
    static JsonListPtr arrayListFromJson(std::string_view json);

    static std::optional<std::string> toJson(const JsonTable& obj);
    static std::optional<std::string> toJson(const OrderedTextMap& obj);
    static std::optional<std::string> toJson(const JsonList& obj);
};

}  // namespace online
