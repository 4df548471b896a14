/*
 * Slows down repeated failed logins by blocking a scope for a growing time. A caller asks WaitFor
 * before trying a login, then reports the result through Failed or Succeeded. The account and the
 * address are counted separately, each with its own number of free failures.
 */
#include "server/LoginLimiter.h"

#include "server/LoginFailures.h"

#include <algorithm>
#include <chrono>

namespace server {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int64_t LoginLimiter::WaitFor(const Attempt& attempt) {
  int64_t now = NowMs(), until = 0;
  LoginFailures failures(db_);
  // The later of the two blocks decides, and an empty scope is skipped.
  for (const std::string& scope : {attempt.account, attempt.address})
    if (auto entry = scope.empty() ? std::nullopt : failures.Find(scope)) until = std::max(until, entry->blockedUntil);
  return std::max<int64_t>(0, until - now);
}

void LoginLimiter::Failed(const Attempt& attempt) {
  int64_t now = NowMs();
  if (!attempt.account.empty()) Fail(attempt.account, limits_.accountFreeFailures, now);
  if (!attempt.address.empty()) Fail(attempt.address, limits_.addressFreeFailures, now);
}

void LoginLimiter::Fail(const std::string& scope, int freeFailures, int64_t now) {
  // Read and write in one transaction, so that failures at the same moment each count.
  Transaction transaction(db_);
  LoginFailures failures(db_);
  LoginFailures::Entry entry = failures.Find(scope).value_or(LoginFailures::Entry{});
  // After a long enough quiet time the count starts again from zero.
  if (now - entry.lastFailure > limits_.forgetAfter.count()) entry = {};
  entry.failures += 1;
  entry.lastFailure = now;
  // With freeFailures 3, the third failure has steps 0 and already waits the first delay; the
  // fourth waits twice that, up to maxDelay.
  if (entry.failures >= freeFailures) {
    // 1, 2, 4, ... times the first delay; the shift stops growing long before it could overflow.
    int64_t steps = std::min<int64_t>(entry.failures - freeFailures, 40);
    int64_t delay = std::min<int64_t>(limits_.firstDelay.count() << steps, limits_.maxDelay.count());
    entry.blockedUntil = now + delay;
  }
  failures.Save(scope, entry);
  transaction.Commit();
}

void LoginLimiter::Succeeded(const Attempt& attempt) {
  if (!attempt.account.empty()) LoginFailures(db_).Clear(attempt.account);
}

Json LoginLimiter::TooManyAttempts(int64_t waitMs) {
  // Rounds up, so the client is not told to return too early: 1001 ms gives 2 seconds, and 0 still
  // gives 1.
  int64_t seconds = std::max<int64_t>(1, (waitMs + 999) / 1000);
  return Json{{"success", false},
              {"message", "Too many attempts; try again in " + std::to_string(seconds) +
                              (seconds == 1 ? " second" : " seconds")},
              {"retryAfter", seconds}};
}

}  // namespace server
