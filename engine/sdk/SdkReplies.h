#pragma once
#include <cstddef>
#include <functional>

namespace engine {

/// How the SDK stand-ins answer: like the real services, a reply never comes inside the call that asked for it.
/// A reply queued here runs on the main thread at the start of a later frame (before the fixed steps).
class SdkReplies {
public:
    /// Runs `reply` at the start of the frame `frames` frames from now (at least 1).
    static void Later(std::function<void()> reply, int frames = 1);
    /// Replies still waiting.
    static std::size_t pending();
};

}  // namespace engine
