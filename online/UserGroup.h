#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/JsonValue.h"
#include "online/User.h"

namespace online {

/// A group of users as a mail carries it.
class UserGroup {
public:
    UserGroup() = default;
    /// Reads "Id", "Name", "IdOwner", "Owner" (a user's JSON text), "CustomData" and "Users" (each an object or
    /// list, or the JSON text of one); absent and none keys leave the defaults. A null table reads nothing.
    explicit UserGroup(const JsonTable* table);

    std::int64_t id = 0;
    std::string name;
    std::int64_t idOwner = 0;
    /// May be null.
    UserPtr owner;
    JsonTablePtr customData = MakeTable();
    std::vector<UserPtr> users;
};

using UserGroupPtr = std::shared_ptr<UserGroup>;

}  // namespace online
