#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace scenes {

/// The cabinet's glass as a player sees it: thin unlit quads drawn after everything opaque. The back and side
/// panes, turned to face the camera in front of the cabinet, show a faint blue tint that brightens towards each
/// pane's rim, with a soft sheen across it; the front pane, which fills the player's view, shows only its top rim
/// ("GlassFront") and two slanted streaks of light ("GlassFrontStreak"), so that seeing through the glass costs
/// little. They cast no shadow and carry no collider (the walls do). The panes stand `halfWidth` from `center`
/// (its height is not used), from `bottom` up by `height`; "GlassBack", "GlassLeft", "GlassRight".
void BuildCabinetGlass(engine::Transform* root, engine::Vector3 center, float halfWidth, float bottom, float height);

/// The panes' shader: tint "_Color" (its alpha the pane's own), the rim and the sheen added; a streak where
/// "_Streak" gives its opacity.
extern const char* const kGlassShader;

}  // namespace scenes
