#include "server/SessionStore.h"

#include "server/SecureRandom.h"

#include <algorithm>
#include <vector>

namespace server {

std::string SessionStore::Create() {
  std::lock_guard lock(mutex_);
  auto now = Clock::now();
  Prune(now);
  auto entry = std::make_shared<Entry>();
  entry->session.handshakeToken = RandomHex(32);
  entry->tokens.push_back(entry->session.handshakeToken);
  entry->lastUse = now;
  byToken_[entry->session.handshakeToken] = entry;
  ++sessions_;
  return entry->session.handshakeToken;
}

bool SessionStore::Authorize(const std::string& handshakeToken, const AesKey& aes) {
  std::lock_guard lock(mutex_);
  auto it = byToken_.find(handshakeToken);
  if (it == byToken_.end() || it->second->session.authorized ||
      it->second->session.handshakeToken != handshakeToken)
    return false;
  it->second->session.aes = aes;
  it->second->session.authorized = true;
  it->second->lastUse = Clock::now();
  return true;
}

std::optional<Session> SessionStore::Find(const std::string& token) {
  std::lock_guard lock(mutex_);
  auto it = byToken_.find(token);
  if (it == byToken_.end()) return std::nullopt;
  it->second->lastUse = Clock::now();
  return it->second->session;
}

std::string SessionStore::BindAccount(const std::string& token, int64_t accountId) {
  std::lock_guard lock(mutex_);
  auto it = byToken_.find(token);
  if (it == byToken_.end()) return "";
  auto entry = it->second;
  // Login tokens stay valid, since the client keeps using one until its next ping; only the oldest are let go
  // once a session has logged in many times.
  if (entry->tokens.size() > kMaxLoginTokens) {
    byToken_.erase(entry->tokens[1]);
    entry->tokens.erase(entry->tokens.begin() + 1);
  }
  std::string loginToken = RandomHex(32);
  entry->tokens.push_back(loginToken);
  byToken_[loginToken] = entry;
  entry->session.accountId = accountId;
  entry->session.loginToken = loginToken;
  return loginToken;
}

void SessionStore::Unbind(const std::string& token) {
  std::lock_guard lock(mutex_);
  auto it = byToken_.find(token);
  if (it == byToken_.end()) return;
  it->second->session.accountId = 0;
  it->second->session.loginToken.clear();
}

void SessionStore::UnbindAccount(int64_t accountId) {
  std::lock_guard lock(mutex_);
  for (auto& [token, entry] : byToken_) {
    if (entry->session.accountId == accountId) {
      entry->session.accountId = 0;
      entry->session.loginToken.clear();
    }
  }
}

size_t SessionStore::size() const {
  std::lock_guard lock(mutex_);
  return sessions_;
}

void SessionStore::Drop(const std::shared_ptr<Entry>& entry) {
  for (const auto& token : entry->tokens) byToken_.erase(token);
  --sessions_;
}

void SessionStore::Prune(Clock::time_point now) {
  if (now - lastPrune_ < std::chrono::seconds(10) && sessions_ < kMaxSessions) return;
  lastPrune_ = now;
  std::vector<std::shared_ptr<Entry>> live;
  for (const auto& [token, entry] : byToken_)
    if (token == entry->session.handshakeToken) live.push_back(entry);
  for (const auto& entry : live) {
    auto idle = now - entry->lastUse;
    if (idle > kIdleLifetime || (!entry->session.authorized && idle > kPendingLifetime)) Drop(entry);
  }
  if (sessions_ < kMaxSessions) return;
  std::erase_if(live, [&](const auto& e) { return !byToken_.contains(e->session.handshakeToken); });
  std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
  for (size_t i = 0; sessions_ >= kMaxSessions && i < live.size(); ++i) Drop(live[i]);
}

}  // namespace server
