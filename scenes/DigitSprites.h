#pragma once
#include <vector>

#include "engine/render/Sprite.h"

namespace scenes {

/// The ten digit pictures of the countdown, 0 to 9: white figures of the default bold font on clear ground, cut
/// from one texture made on first use and shared by every digit.
const std::vector<engine::SpritePtr>& DigitSprites();

}  // namespace scenes
