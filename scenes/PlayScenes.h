#pragma once

namespace scenes {

/// Build index of the play scene, "PlayScene".
inline constexpr int kPlaySceneIndex = 1;

/// Registers the play scene and its prize templates "Prize0" to "Prize7" (levels 0 to 7).
///
/// The cabinet, in world units (metres), y up: the prize bed's floor at y -3 over x and z in [-2.2, 2.2] with the
/// chute's hole at the corner x, z in [1.3, 2.2] behind a low fence; the chute floor ("Cabinet/Chute", with the
/// play round's chute component) at y -4 under the hole. The crane ("Crane/Head") carries four fingers hinged to
/// it, the tip trigger and the aiming aids; it steers with x in [-1.7, 1.75] and z in [-1.7, 1.25] and carries
/// its load to (1.75, 1.75), over the middle of the hole. The drop button is "Canvas/Drop", the on-screen joystick
/// "Canvas/Move". World height 0 lies above the whole pile, as the aiming spot requires.
void RegisterPlayScenes();

}  // namespace scenes
