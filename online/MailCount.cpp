/*
 * Builds one count record from a decoded JSON table; ids take a 64-bit conversion, and one that is
 * absent or cannot be converted becomes 0.
 */
#include "online/MailCount.h"

#include "online/VornaNumbers.h"

namespace online {

MailCount::MailCount(const JsonTable& table) {
    auto integer = [&](std::string_view key) -> std::int64_t {
        auto v = table.Find(key);
        return v ? VornaNumbers::ToInteger(*v).value_or(0) : 0;
    };
    idSender = integer("IdSender");
    idGroup = integer("IdGroup");
    read = VornaNumbers::ToInt(table.Find("Read"));
    unread = VornaNumbers::ToInt(table.Find("Unread"));
}

}  // namespace online
