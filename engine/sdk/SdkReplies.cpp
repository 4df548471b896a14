/*
 * Keeps waiting replies in one queue: the first request installs a hook that counts them down each
 * frame and runs those due, and a reset hook that drops whatever still waits.
 */
#include "engine/sdk/SdkReplies.h"

#include <algorithm>
#include <vector>

#include "engine/core/FrameHooks.h"

namespace engine {
namespace {

struct Reply {
    int framesLeft;
    std::function<void()> run;
};

std::vector<Reply>& queue() {
    static std::vector<Reply> q;
    return q;
}

void RunDue() {
    std::vector<std::function<void()>> due;
    auto& q = queue();
    for (auto& r : q)
        if (--r.framesLeft <= 0) due.push_back(std::move(r.run));
    // Due replies leave the queue before any runs, since a reply that calls Later grows this
    // vector and would invalidate a loop over it.
    std::erase_if(q, [](const Reply& r) { return r.framesLeft <= 0; });
    for (auto& run : due) run();  // a reply may queue further replies
}

void InstallHooks() {
    static const bool installed = [] {
        FrameHooks::Add(FrameHooks::Point::FrameStart, RunDue);
        FrameHooks::Add(FrameHooks::Point::Reset, [] { queue().clear(); });
        return true;
    }();
    (void)installed;
}

}  // namespace

void SdkReplies::Later(std::function<void()> reply, int frames) {
    InstallHooks();
    // Counts below 1 become 1, the next countdown.
    queue().push_back({std::max(frames, 1), std::move(reply)});
}

std::size_t SdkReplies::pending() { return queue().size(); }

}  // namespace engine
