#pragma once

#include "server/Session.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

/// The live sessions, in memory: a restart of the service ends them. Any of a session's tokens (the handshake
/// token and every login token issued on it) finds it. Thread-safe.
///
/// Bounds keep a flood of handshakes from growing it without end: a session that never finished its handshake
/// lapses after `kPendingLifetime`, any session after `kIdleLifetime` without a request, and beyond `kMaxSessions`
/// the least recently used one goes.
class SessionStore {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kPendingLifetime = std::chrono::minutes(10);
  static constexpr auto kIdleLifetime = std::chrono::hours(24);
  static constexpr size_t kMaxSessions = 100000;
  static constexpr size_t kMaxLoginTokens = 32;

  /// Starts a session and returns its new handshake token.
  std::string Create();
  /// Installs the client's AES key; false when the token is unknown or the session already has one.
  bool Authorize(const std::string& handshakeToken, const AesKey& aes);
  /// A copy of the session that `token` names, marking it used; none for an unknown token.
  std::optional<Session> Find(const std::string& token);
  /// Binds `accountId` to the session and returns the new login token.
  std::string BindAccount(const std::string& token, int64_t accountId);
  void Unbind(const std::string& token);
  /// Logs `accountId` out of every session (the account was deleted).
  void UnbindAccount(int64_t accountId);
  size_t size() const;

 private:
  struct Entry {
    Session session;
    std::vector<std::string> tokens;
    Clock::time_point lastUse;
  };

  void Prune(Clock::time_point now);
  void Drop(const std::shared_ptr<Entry>& entry);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<Entry>> byToken_;
  size_t sessions_ = 0;
  Clock::time_point lastPrune_{};
};

}  // namespace server
