#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The user a federated sign-in produced.
struct FederatedUser {
    std::string displayName;
    std::string userId;
};

/// An asynchronous federated sign-in: it ends cancelled, faulted with an exception text, or with a user. It
/// completes on a worker thread, where its continuations run. Thread-safe.
class SignInTask : public std::enable_shared_from_this<SignInTask> {
public:
    using Continuation = std::function<void(const SignInTask& task)>;

    bool IsCompleted() const;
    bool IsCanceled() const;
    bool IsFaulted() const;
    /// The fault's text; empty unless faulted.
    std::string Exception() const;
    /// The signed-in user; nullopt unless it succeeded.
    std::optional<FederatedUser> Result() const;

    /// Runs `then` on a worker thread once the task has completed (at once on a worker when it already has).
    void ContinueWith(Continuation then);

    // Completed by the service.
    void Cancel();
    void Fault(std::string exception);
    void Succeed(FederatedUser user);

private:
    enum class Outcome { Running, Canceled, Faulted, Succeeded };
    void Finish(Outcome outcome, std::string exception, std::optional<FederatedUser> user);
    void RunOnWorker(Continuation then);

    mutable std::mutex mutex_;
    Outcome outcome_ = Outcome::Running;
    std::string exception_;
    std::optional<FederatedUser> user_;
    std::vector<Continuation> continuations_;
};

}  // namespace engine
