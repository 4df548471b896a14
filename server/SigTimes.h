#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

/// The last "sig_time" each session's envelopes carried, so that a captured envelope sent again, or one sent out of
/// order, is refused. "sig_time" is the client's local clock in ticks, with no time zone, so it is compared only with
/// the same session's own. Kept in memory, beside the sessions: writing it down would cost every request a write.
/// A restarted service starts each session's count afresh. Thread-safe.
class SigTimes {
 public:
  using Clock = std::chrono::steady_clock;
  /// A session not heard from for this long is forgotten (its sessions lapse sooner).
  static constexpr auto kForgetAfter = std::chrono::hours(25);
  static constexpr size_t kMaxSessions = 200000;

  /// True, and remembered, when `sigTime` is later than the last one the session `sessionKey` took.
  bool Accept(const std::string& sessionKey, int64_t sigTime);

 private:
  struct Entry {
    int64_t last = 0;
    Clock::time_point seen;
  };
  void Prune(Clock::time_point now);

  std::mutex mutex_;
  std::unordered_map<std::string, Entry> last_;
  Clock::time_point lastPrune_{};
};

}  // namespace server
