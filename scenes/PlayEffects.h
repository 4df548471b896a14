#pragma once

class KwoStatusEffect;

namespace engine {
class Transform;
}

namespace scenes {

struct PlayDressing;

/// Registers the template "Snowball": a small ball the projectile thrower throws, leaving a trail, gone after
/// three seconds.
void RegisterPlayEffectTemplates();

/// The play scene's lively effects, changing nothing of the claw's play:
///  - the laser ("Dressing/Laser"): a red beam from the back corner of the cabinet, turning slowly over the
///    prizes at the height the claw passes when it drops; the glass walls (tagged "reflective") only stop it,
///    the claw sparks in the beam's colour where it crosses it;
///  - the projectile thrower on the view rig ("View"): each press of "Fire1" throws a snowball from the player's
///    camera at the glass;
///  - a prize landing in the chute splashes the water over the screen where the chute shows, and sends out the
///    status effect's pooled sparks ("Dressing/ScoreSparks", two kept), which go back to their pool half a second
///    later;
///  - the water over the screen and the camera drawing the screen texture it bends are shown only while the
///    ripples move ("Dressing/WaterShow").
void DressPlayEffects(engine::Transform* root, const PlayDressing& parts, KwoStatusEffect* status);

}  // namespace scenes
