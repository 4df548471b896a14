#pragma once

#include "server/Database.h"
#include "server/Session.h"
#include "server/SigTimes.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace server {

/// The sessions, in the database: a restarted service, or another instance over the same database, still
/// answers every session it handed out. Any of a session's tokens (the handshake token and every login token
/// issued on it) finds it. Each operation runs as one statement or one transaction.
///
/// Bounds keep a flood of handshakes from growing it without end: a session that never finished its handshake
/// lapses after `kPendingLifetime`, any session after `kIdleLifetime` without a request, and beyond `kMaxSessions`
/// the least recently used ones go. A session's last use is written at most once per `kUseResolution`, so that
/// most requests read it without writing.
class SessionStore {
 public:
  static constexpr std::chrono::seconds kPendingLifetime = std::chrono::minutes(10);
  static constexpr std::chrono::seconds kIdleLifetime = std::chrono::hours(24);
  static constexpr std::chrono::seconds kUseResolution = std::chrono::minutes(1);
  static constexpr int64_t kMaxSessions = 100000;
  static constexpr int64_t kMaxLoginTokens = 32;

  explicit SessionStore(Database& db);

  /// Starts a session and returns its new handshake token.
  std::string Create();
  /// Installs the client's AES key; false when the token is unknown or the session already has one.
  bool Authorize(const std::string& handshakeToken, const AesKey& aes);
  /// A copy of the session that `token` names, marking it used; none for an unknown or lapsed token.
  std::optional<Session> Find(const std::string& token);
  /// True, and remembered, when `session`'s envelope's `sigTime` is later than the last "sig_time" the session
  /// took: a captured envelope sent again, or one sent out of order, is refused. Kept with the session's row, so it
  /// holds across restarts and, on PostgreSQL, across the instances sharing the database. "sig_time" is the
  /// client's local clock in ticks, with no time zone, so it is compared only with the same session's own.
  bool TakeSigTime(const Session& session, int64_t sigTime);
  /// Binds `accountId` to the session and returns the new login token.
  std::string BindAccount(const std::string& token, int64_t accountId);
  void Unbind(const std::string& token);
  /// Logs `accountId` out of every session (the account was deleted).
  void UnbindAccount(int64_t accountId);
  int64_t size();

 private:
  /// Drops lapsed sessions, and the least recently used beyond the bound; at most every 10 s per process.
  void Prune(int64_t now);

  Database& db_;
  /// On SQLite only: the last sig_times, checked in memory and written behind.
  std::unique_ptr<SigTimes> sigTimes_;
  std::atomic<int64_t> lastPrune_{0};
};

}  // namespace server
