#pragma once

#include "server/Database.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace server {

/// The one statement that checks and advances a session's last "sig_time" in the database: true, and the row
/// changed, only when `sigTime` is later than the one stored. Holds across every instance sharing the database.
bool AdvanceSigTime(Database& db, int64_t sessionId, int64_t sigTime);

/// The sessions' last "sig_time" for a SQLite database, which one service process serves at a time: checked in
/// memory and written to the sessions' rows behind, by a thread of its own every `kWriteEvery` and when the service
/// stops. A
/// write on every request cost SQLite most of its speed (each commit also makes every other connection drop its
/// page cache). A session first met takes the value stored with it, so a restarted service still refuses a replayed
/// envelope; only after a crash may the last `kWriteEvery` of advances be lost. Thread-safe.
class SigTimes {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kWriteEvery = std::chrono::seconds(1);
  /// A session not heard from for this long is forgotten here (its sessions lapse sooner).
  static constexpr auto kForgetAfter = std::chrono::hours(25);
  static constexpr size_t kMaxSessions = 200000;

  explicit SigTimes(Database& db);
  ~SigTimes();
  SigTimes(const SigTimes&) = delete;
  SigTimes& operator=(const SigTimes&) = delete;

  /// True, and remembered, when `sigTime` is later than the last one the session `sessionId` took; `stored` is the
  /// session's value as read with it (0 when none).
  bool Take(int64_t sessionId, int64_t stored, int64_t sigTime);
  /// Writes the values taken since the last write, as one transaction; kept for the next one when it fails.
  void Write();

 private:
  struct Entry {
    int64_t last = 0;
    Clock::time_point seen;
  };
  /// Forgets idle sessions, and beyond the bound written ones; with the lock held.
  void Prune(Clock::time_point now);
  void WriteEvery();

  Database& db_;
  std::mutex mutex_;
  std::unordered_map<int64_t, Entry> last_;
  std::unordered_map<int64_t, int64_t> unwritten_;
  Clock::time_point lastPrune_ = Clock::now();
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace server
