#pragma once
#include <memory>

#include "engine/social/ISocialPlatform.h"

namespace engine {

/// The active social platform. A game installs the platform it uses; null until one is installed.
class Social {
public:
    static ISocialPlatform* Active();
    /// Shared with whoever installed it; replaces the previous platform.
    static void SetActive(std::shared_ptr<ISocialPlatform> platform);
};

}  // namespace engine
