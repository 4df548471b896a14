/*
 * Decides in memory whether a sig_time is newer and leaves saving it to a background thread. Take
 * changes last_ and unwritten_ together under the mutex; Write swaps unwritten_ out and runs its
 * SQL without that lock, so Take need not wait for the database. The destructor stops and joins
 * the thread before a last Write saves what remains.
 */
#include "server/SigTimes.h"

#include <algorithm>

namespace server {

bool AdvanceSigTime(Database& db, int64_t sessionId, int64_t sigTime) {
  db.Run("UPDATE sessions SET last_sig_time = ?2 WHERE id = ?1 AND (last_sig_time IS NULL OR last_sig_time < ?2)",
         {sessionId, sigTime});
  return db.Changes() == 1;
}

SigTimes::SigTimes(Database& db) : db_(db), writer_([this] { WriteEvery(); }) {}

SigTimes::~SigTimes() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  writer_.join();
  Write();
}

bool SigTimes::Take(int64_t sessionId, int64_t stored, int64_t sigTime) {
  auto now = Clock::now();
  std::lock_guard lock(mutex_);
  // `stored` counts only when the session has no entry yet; otherwise the value in memory stands,
  // as it may be ahead of the row.
  Entry& entry = last_.try_emplace(sessionId, Entry{stored, now}).first->second;
  entry.seen = now;
  if (sigTime <= entry.last) return false;
  entry.last = sigTime;
  unwritten_[sessionId] = sigTime;
  return true;
}

void SigTimes::WriteEvery() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kWriteEvery, [this] { return stopping_; })) {
    lock.unlock();
    Write();
    lock.lock();
  }
}

void SigTimes::Write() {
  std::unordered_map<int64_t, int64_t> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(unwritten_);
  }
  if (!batch.empty()) {
    try {
      Transaction transaction(db_);
      for (const auto& [sessionId, sigTime] : batch) AdvanceSigTime(db_, sessionId, sigTime);
      transaction.Commit();
    } catch (const DatabaseError&) {
      // Kept for the next write (the file may be busy for a while).
      std::lock_guard lock(mutex_);
      for (const auto& [sessionId, sigTime] : batch) {
        // A later sig_time may have been taken while this write was failing, so the larger one is
        // kept; a fresh entry starts at 0.
        int64_t& later = unwritten_[sessionId];
        later = std::max(later, sigTime);
      }
    }
  }
  std::lock_guard lock(mutex_);
  Prune(Clock::now());
}

void SigTimes::Prune(Clock::time_point now) {
  if (now - lastPrune_ < std::chrono::minutes(1) && last_.size() < kMaxSessions) return;
  lastPrune_ = now;
  // A count forgotten here is read from the session's row when it comes back, so only written ones go.
  std::erase_if(last_, [&](const auto& item) {
    return now - item.second.seen > kForgetAfter && !unwritten_.contains(item.first);
  });
  // If the map is still at the bound, entries go in map order, not by age, passing over unwritten
  // ones.
  for (auto it = last_.begin(); it != last_.end() && last_.size() >= kMaxSessions;)
    it = unwritten_.contains(it->first) ? std::next(it) : last_.erase(it);
}

}  // namespace server
