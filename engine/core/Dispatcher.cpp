/*
 * Moves calls between threads: posted work is queued for the main thread, while jobs and timers
 * run their calls on threads they own. The queue and the list of jobs are process-wide, each
 * guarded by its own mutex. Join() and Stop(), which the destructors also call, wait for the
 * thread to end, unless the caller is that very thread, which cannot join itself.
 */
#include "engine/core/Dispatcher.h"

#include <chrono>
#include <vector>

#include "engine/core/RuntimeState.h"

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
    std::vector<std::function<void()>> spare;  ///< the last batch's room, for the next (main thread only)
};

Queue& queue() {
    static Queue q;
    return q;
}

struct Workers {
    std::mutex mutex;
    std::vector<std::shared_ptr<BackgroundJob>> jobs;
};

Workers& workers() {
    static Workers w;
    return w;
}

}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> work) {
    std::lock_guard lock(queue().mutex);
    queue().work.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
    // The queue and the batch trade their room, so that a steady trickle of work makes no new lists.
    std::vector<std::function<void()>> batch = std::move(queue().spare);
    {
        std::lock_guard lock(queue().mutex);
        batch.swap(queue().work);
    }
    // Runs with the mutex released, so work may call Enqueue; what it adds waits for the next
    // Drain.
    for (auto& w : batch) detail::SafeCall(w);
    batch.clear();
    queue().spare = std::move(batch);
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(queue().mutex);
    queue().work.clear();
}

size_t MainThreadDispatcher::pending() {
    std::lock_guard lock(queue().mutex);
    return queue().work.size();
}

BackgroundJob::BackgroundJob(std::function<void()> work)
    : thread_([this, work = std::move(work)] {
          detail::SafeCall(work);
          done_ = true;
      }) {}

BackgroundJob::~BackgroundJob() { Join(); }

void BackgroundJob::Join() {
    std::lock_guard lock(joinMutex_);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

std::shared_ptr<BackgroundJob> BackgroundWorkers::Run(std::function<void()> work) {
    auto job = std::make_shared<BackgroundJob>(std::move(work));
    std::lock_guard lock(workers().mutex);
    std::erase_if(workers().jobs, [](const std::shared_ptr<BackgroundJob>& j) { return j->isDone(); });
    workers().jobs.push_back(job);
    return job;
}

void BackgroundWorkers::JoinAll() {
    std::vector<std::shared_ptr<BackgroundJob>> jobs;
    {
        std::lock_guard lock(workers().mutex);
        // The list is taken out first, so a job that calls Run while it is being joined finds the
        // mutex free.
        jobs.swap(workers().jobs);
    }
    for (auto& j : jobs) j->Join();
}

SystemTimer::SystemTimer(double intervalSeconds, std::function<void()> tick)
    : interval_(intervalSeconds), tick_(std::move(tick)), thread_([this] { Loop(); }) {}

SystemTimer::~SystemTimer() { Stop(); }

void SystemTimer::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex, so the change cannot fall between Loop's check and its wait and
        // miss the wake.
        running_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void SystemTimer::Loop() {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    std::unique_lock lock(mutex_);
    while (running_) {
        // Counted from the last due time, not from now, so ticks do not drift. With an interval of
        // 0.5 s, a first tick at 0.5 that takes 1.2 s ends at 1.7, and the ticks due at 1.0 and
        // 1.5 then follow at once.
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval_));
        if (wake_.wait_until(lock, next, [this] { return !running_; })) break;
        lock.unlock();
        detail::SafeCall(tick_);
        lock.lock();
    }
}

}  // namespace engine
