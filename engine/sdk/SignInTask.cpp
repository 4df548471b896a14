/*
 * Carries a sign-in from running to exactly one final outcome and hands that outcome to its
 * continuations. One mutex guards the outcome, its data and the waiting list. Whichever of Cancel,
 * Fault or Succeed comes first settles the task through Finish.
 */
#include "engine/sdk/SignInTask.h"

#include "engine/core/Dispatcher.h"

namespace engine {

bool SignInTask::IsCompleted() const {
    std::lock_guard lock(mutex_);
    return outcome_ != Outcome::Running;
}

bool SignInTask::IsCanceled() const {
    std::lock_guard lock(mutex_);
    return outcome_ == Outcome::Canceled;
}

bool SignInTask::IsFaulted() const {
    std::lock_guard lock(mutex_);
    return outcome_ == Outcome::Faulted;
}

std::string SignInTask::Exception() const {
    std::lock_guard lock(mutex_);
    return exception_;
}

std::optional<FederatedUser> SignInTask::Result() const {
    std::lock_guard lock(mutex_);
    return user_;
}

void SignInTask::RunOnWorker(Continuation then) {
    // The captured pointer keeps the task alive until the continuation has run; the task must
    // therefore be owned by a shared_ptr.
    BackgroundWorkers::Run([self = shared_from_this(), then = std::move(then)] { then(*self); });
}

void SignInTask::ContinueWith(Continuation then) {
    {
        std::lock_guard lock(mutex_);
        // Tested and queued under one lock, so Finish cannot slip in between and leave this
        // continuation waiting forever.
        if (outcome_ == Outcome::Running) {
            continuations_.push_back(std::move(then));
            return;
        }
    }
    RunOnWorker(std::move(then));
}

void SignInTask::Finish(Outcome outcome, std::string exception, std::optional<FederatedUser> user) {
    std::vector<Continuation> due;
    {
        std::lock_guard lock(mutex_);
        if (outcome_ != Outcome::Running) return;
        outcome_ = outcome;
        exception_ = std::move(exception);
        user_ = std::move(user);
        due.swap(continuations_);
    }
    // Runs on the completing thread with the lock released, because continuations call getters
    // that take the same non-recursive mutex.
    for (auto& then : due) then(*this);
}

void SignInTask::Cancel() { Finish(Outcome::Canceled, "", std::nullopt); }
void SignInTask::Fault(std::string exception) { Finish(Outcome::Faulted, std::move(exception), std::nullopt); }
void SignInTask::Succeed(FederatedUser user) { Finish(Outcome::Succeeded, "", std::move(user)); }

}  // namespace engine
