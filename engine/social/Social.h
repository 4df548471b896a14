#pragma once
#include <memory>

#include "engine/social/SocialPlatform.h"

namespace engine {

/// The active social platform. A game installs the platform it uses; null until one is installed.
class Social {
public:
    static SocialPlatform* Active();
    /// The same, shared: for whoever keeps the platform beyond the call.
    static std::shared_ptr<SocialPlatform> ActivePlatform();
    /// Shared with whoever installed it; replaces the previous platform.
    static void SetActive(std::shared_ptr<SocialPlatform> platform);
};

}  // namespace engine
