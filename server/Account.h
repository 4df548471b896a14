#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

/// One row of the accounts table.
struct Account {
  int64_t id = 0;
  std::string username;
  std::string email;
  /// None for an account without password login; guests hold the hash of the empty digest.
  std::optional<std::string> passwordHash;
  bool guest = false;
  std::string customData = "{}";
  std::string appCustomData = "{}";
  std::string lastSeen;
  std::optional<std::string> resetCodeHash;
  std::string resetExpires;
};

}  // namespace server
