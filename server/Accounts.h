#pragma once

#include "server/Account.h"
#include "server/Database.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server {

using PlatformLink = std::pair<std::string, std::string>;  ///< platform key, platform id

/// The accounts table and the platform links.
class Accounts {
 public:
  explicit Accounts(Database& db) : db_(db) {}

  std::optional<Account> ById(int64_t id);
  std::optional<Account> ByName(const std::string& username);
  std::optional<Account> ByEmail(const std::string& email);
  std::optional<Account> ByPlatform(const std::string& key, const std::string& id);
  std::vector<PlatformLink> Platforms(int64_t id);

  /// Inserts the account (its id ignored) and returns the new id; 0 when the name is taken.
  int64_t Create(const Account& account);
  /// Writes name, e-mail, custom data and password fields of an existing account; false when the name is taken.
  bool Save(const Account& account);
  void Delete(int64_t id);
  /// Writes the account's last-seen time when the stored one is `kTouchResolution` old or more, or missing:
  /// presence needs no finer grain, and most requests then read the account without writing it.
  void Touch(Account& account);
  static constexpr auto kTouchResolution = std::chrono::minutes(1);
  /// False when the identity belongs to another account already.
  bool Link(int64_t id, const std::string& key, const std::string& platformId);
  void MovePlatforms(int64_t from, int64_t to);

  /// The SELECT list that `Read` expects, for queries that return whole accounts.
  static constexpr const char* kColumns =
      "a.id, a.username, a.email, a.password_hash, a.is_guest, a.custom_data, a.app_custom_data, a.last_seen, "
      "a.reset_code_hash, a.reset_expires";
  static Account Read(const Statement& row);

 private:
  std::optional<Account> One(const std::string& where, const std::vector<SqlValue>& values);

  Database& db_;
};

}  // namespace server
