/*
 * Narrows decoded JSON to the one container the caller wants and passes encoding straight to
 * MiniJSON. Callers must test both results: a null pointer on reading, an empty optional when a
 * value cannot be written.
 */
#include "online/MiniJsonExtensions.h"

#include "online/MiniJSON.h"

namespace online {

JsonTablePtr MiniJsonExtensions::hashtableFromJson(std::string_view json) {
    return MiniJSON::jsonDecode(json).table();
}

JsonListPtr MiniJsonExtensions::arrayListFromJson(std::string_view json) {
    return MiniJSON::jsonDecode(json).list();
}

std::optional<std::string> MiniJsonExtensions::toJson(const JsonTable& obj) {
    return MiniJSON::jsonEncode(obj);
}

std::optional<std::string> MiniJsonExtensions::toJson(const OrderedTextMap& obj) {
    return MiniJSON::jsonEncode(obj);
}

std::optional<std::string> MiniJsonExtensions::toJson(const JsonList& obj) {
    return MiniJSON::jsonEncode(obj);
}

}  // namespace online
