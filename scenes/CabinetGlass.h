#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace scenes {

/// The cabinet's four glass panes as a player sees them: thin quads facing the camera in front of the cabinet,
/// drawn after everything opaque in a faint blue tint that brightens towards each pane's rim, with a soft sheen
/// across it. Unlit and one layer deep, so that seeing through them costs little; they cast no shadow and carry
/// no collider (the walls do). The panes stand `halfWidth` from `center` (its height is not used), from
/// `bottom` up by `height`. Named "GlassFront", "GlassBack", "GlassLeft", "GlassRight".
void BuildCabinetGlass(engine::Transform* root, engine::Vector3 center, float halfWidth, float bottom, float height);

/// The panes' shader: tint "_Color" (its alpha the pane's own), the rim and the sheen added.
extern const char* const kGlassShader;

}  // namespace scenes
