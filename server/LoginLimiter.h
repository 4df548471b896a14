#pragma once

#include "server/Database.h"
#include "server/Reply.h"
#include "server/ServiceSettings.h"

#include <string>

namespace server {

/// Limits failed logins per account and per client address (`LoginLimits`). The counts live in the database, so
/// that a restart keeps them.
class LoginLimiter {
 public:
  /// The scopes one login attempt counts against; an empty one counts nothing (a name that names no account).
  struct Attempt {
    std::string account;
    std::string address;
  };

  LoginLimiter(Database& db, const LoginLimits& limits) : db_(db), limits_(limits) {}

  /// Milliseconds until the attempt may be tried; 0 when it may be tried now.
  int64_t WaitFor(const Attempt& attempt);
  void Failed(const Attempt& attempt);
  /// Clears the account's count; the address keeps its own.
  void Succeeded(const Attempt& attempt);

  /// The reply to an attempt that must wait: "Too many attempts; try again in N seconds", with "retryAfter" = N.
  static Json TooManyAttempts(int64_t waitMs);

 private:
  void Fail(const std::string& scope, int freeFailures, int64_t now);

  Database& db_;
  const LoginLimits& limits_;
};

}  // namespace server
