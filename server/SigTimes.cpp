#include "server/SigTimes.h"

namespace server {

bool SigTimes::Accept(const std::string& sessionKey, int64_t sigTime) {
  auto now = Clock::now();
  std::lock_guard lock(mutex_);
  Prune(now);
  Entry& entry = last_[sessionKey];
  entry.seen = now;
  if (sigTime <= entry.last) return false;
  entry.last = sigTime;
  return true;
}

void SigTimes::Prune(Clock::time_point now) {
  if (now - lastPrune_ < std::chrono::minutes(1) && last_.size() < kMaxSessions) return;
  lastPrune_ = now;
  std::erase_if(last_, [&](const auto& item) { return now - item.second.seen > kForgetAfter; });
  // Beyond the bound (a flood of sessions), the oldest counts are let go rather than the table growing.
  while (last_.size() >= kMaxSessions) last_.erase(last_.begin());
}

}  // namespace server
