#pragma once

#include "server/Database.h"

#include <optional>
#include <string>

namespace server {

/// A user of the maker's web site, who may log in to the service with the site's name and password.
struct SiteUser {
  int64_t id = 0;
  std::string name;
  std::string passwordHash;
};

/// The site's users, made by the service's owner (owner command).
class SiteUsers {
 public:
  explicit SiteUsers(Database& db) : db_(db) {}

  /// The new user's id; 0 when the name is taken. `passwordHash` is `HashPassword` of the password as typed.
  int64_t Add(const std::string& name, const std::string& passwordHash);
  std::optional<SiteUser> ByName(const std::string& name);

 private:
  Database& db_;
};

}  // namespace server
