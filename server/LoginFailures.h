#pragma once

#include "server/Database.h"

#include <optional>
#include <string>

namespace server {

/// The failed logins counted against one scope ("account:<id>", "address:<client address>", "site:<id>"), with
/// times in milliseconds since 1970 (UTC).
class LoginFailures {
 public:
  struct Entry {
    int64_t failures = 0;
    int64_t lastFailure = 0;
    /// No login in the scope is tried before this time.
    int64_t blockedUntil = 0;
  };

  explicit LoginFailures(Database& db) : db_(db) {}

  std::optional<Entry> Find(const std::string& scope);
  void Save(const std::string& scope, const Entry& entry);
  void Clear(const std::string& scope);

 private:
  Database& db_;
};

}  // namespace server
