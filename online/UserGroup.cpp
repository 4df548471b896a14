/*
 * Fills a group from a JSON table, taking one key at a time and leaving the default where a key is
 * absent or null.
 */
#include "online/UserGroup.h"

#include "online/MiniJsonExtensions.h"
#include "online/VornaNumbers.h"

namespace online {

UserGroup::UserGroup(const JsonTable* table) {
    if (!table) return;
    auto present = [&](std::string_view key) -> const JsonValue* {
        auto v = table->Find(key);
        return v && !v->isNull() ? v : nullptr;
    };
    // An id that ToInteger cannot read becomes 0, the same as the default.
    if (auto v = present("Id")) id = VornaNumbers::ToInteger(*v).value_or(0);
    if (auto v = present("Name")) name = v->ToText();
    if (auto v = present("IdOwner")) idOwner = VornaNumbers::ToInteger(*v).value_or(0);
    if (auto v = present("Owner")) owner = std::make_shared<User>(std::string_view(v->ToText()));
    if (auto v = present("CustomData")) {
        auto data = v->isTable() ? v->table() : MiniJsonExtensions::hashtableFromJson(v->ToText());
        // Text that yields no table is replaced by an empty one, so customData is not left null
        // here.
        customData = data ? data : MakeTable();
    }
    if (auto v = present("Users")) {
        auto list = v->isList() ? v->list() : MiniJsonExtensions::arrayListFromJson(v->ToText());
        users.clear();
        // Elements that are not objects are skipped, so the list may end up shorter than the JSON
        // one.
        if (list)
            for (const JsonValue& element : *list)
                if (element.isTable()) users.push_back(std::make_shared<User>(*element.table()));
    }
}

}  // namespace online
