#pragma once
#include <memory>

#include "engine/social/SocialPlatform.h"

namespace engine {

/// The active social platform. A game installs the platform it uses; null until one is installed.
class Social {
public:
    static SocialPlatform* Active();
    /// Shared with whoever installed it; replaces the previous platform.
    static void SetActive(std::shared_ptr<SocialPlatform> platform);
};

}  // namespace engine
