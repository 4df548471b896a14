#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

/// Work from other threads reaches the main thread through this queue, drained once per frame at its start.
class MainThreadDispatcher {
public:
    /// Thread-safe.
    static void Enqueue(std::function<void()> work);
    /// Runs what is queued (main thread; called by the frame loop).
    static void Drain();
    static void Clear();
    static size_t pending();
};

/// A call run on a thread of its own. Owned jointly by whoever started it and the runtime, which joins every
/// worker before it shuts down, so nothing the worker shares dies while it runs.
class BackgroundJob {
public:
    explicit BackgroundJob(std::function<void()> work);
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool isDone() const { return done_; }
    /// Blocks until the call has returned.
    void Join();

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
    std::mutex joinMutex_;
};

class BackgroundWorkers {
public:
    /// Starts `work` on a thread of its own.
    static std::shared_ptr<BackgroundJob> Run(std::function<void()> work);
    /// Joins every worker started so far (shutdown, tests).
    static void JoinAll();
};

/// A repeating system timer: calls `tick` on its own thread every `intervalSeconds` of real time until stopped.
/// Stop (or destruction) joins the thread.
class SystemTimer {
public:
    SystemTimer(double intervalSeconds, std::function<void()> tick);
    ~SystemTimer();
    SystemTimer(const SystemTimer&) = delete;
    SystemTimer& operator=(const SystemTimer&) = delete;

    void Stop();
    bool running() const { return running_; }

private:
    void Loop();

    double interval_;
    std::function<void()> tick_;
    std::atomic<bool> running_{true};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace engine
