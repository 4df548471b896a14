/*
 * Holds the one active platform in a function-local static shared by all three accessors; the
 * first access also adds a reset hook that releases it, so none survives a reset.
 */
#include "engine/social/Social.h"

#include "engine/core/FrameHooks.h"

namespace engine {
namespace {

std::shared_ptr<SocialPlatform>& active() {
    static std::shared_ptr<SocialPlatform> platform;
    static const bool resetHook = (FrameHooks::Add(FrameHooks::Point::Reset, [] { platform.reset(); }), true);
    (void)resetHook;
    return platform;
}

}  // namespace

SocialPlatform* Social::Active() { return active().get(); }

std::shared_ptr<SocialPlatform> Social::ActivePlatform() { return active(); }

void Social::SetActive(std::shared_ptr<SocialPlatform> platform) { active() = std::move(platform); }

}  // namespace engine
