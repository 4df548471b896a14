/*
 * Offers the contacts as platform profiles and copies account data by packing it into a record
 * table for FromHashtable, so a subclass's override handles copies too.
 */
#include "online/User.h"

#include "online/VornaUtils.h"

namespace online {

std::vector<std::shared_ptr<engine::SocialProfile>> User::friends() const {
    return {_friends.begin(), _friends.end()};
}

void User::FromUser(const User& source) {
    JsonTable table;
    table.Set("Id", source.id());
    table.Set("Username", source.userName());
    table.Set("GUID", source.sessionToken());
    // Left out when unset, so this user's own value survives; the e-mail works alike.
    if (source.lastSeen()) table.Set("LastSeen", VornaUtils::ToText(*source.lastSeen()));
    if (!source.email.empty()) table.Set("Email", source.email);
    table.Set("CustomData", source.customData);
    table.Set("AppCustomData", source.appCustomData);
    FromHashtable(table);
}

}  // namespace online
