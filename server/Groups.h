#pragma once

#include "server/Account.h"
#include "server/Database.h"

#include <optional>
#include <string>
#include <vector>

namespace server {

struct Group {
  int64_t id = 0;
  std::string name;
  /// 0 for a group the service's owner made.
  int64_t ownerId = 0;
  std::string customData = "{}";
};

/// The user groups and their members. Groups are made and joined by the service's owner (owner commands); mail
/// goes to a group's members.
class Groups {
 public:
  explicit Groups(Database& db) : db_(db) {}

  /// The new group's id; 0 when the name is taken.
  int64_t Add(const std::string& name);
  std::optional<Group> ById(int64_t id);
  std::optional<Group> ByName(const std::string& name);
  /// Makes the account a member (again: no change).
  void Join(int64_t groupId, int64_t accountId);
  bool IsMember(int64_t groupId, int64_t accountId);
  /// The member ids, in the order they joined.
  std::vector<int64_t> MemberIds(int64_t groupId);
  /// The first `limit` members, in the order they joined.
  std::vector<Account> Members(int64_t groupId, int64_t limit);

 private:
  std::optional<Group> One(const std::string& where, const SqlValue& value);

  Database& db_;
};

}  // namespace server
