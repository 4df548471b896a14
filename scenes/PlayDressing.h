#pragma once

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class KwoClawEngine;
class PlaneColl;

namespace scenes {

/// What the dressing hangs on: the play scene's own pieces, all built and active.
struct PlayDressing {
    /// The view rig at the cabinet's centre, holding the player's camera; swipes turn it.
    engine::Transform* view = nullptr;
    /// The player's camera, "View/Main Camera".
    engine::Camera* camera = nullptr;
    engine::Transform* canvas = nullptr;
    /// The crane's claw, whose sources on the head play the effect sounds.
    KwoClawEngine* claw = nullptr;
    /// The chute's floor, where prizes score.
    PlaneColl* chute = nullptr;
};

/// Dresses a built play scene around its play, changing nothing of the claw or the round:
///  - the claw-event feedback ("Dressing/StatusEffect"): while the claw grabs and carries, the steering hint
///    "Canvas/Status/Steer" gives way to "Canvas/Status/Grab" and the cabinet lights ("Dressing/Lights") get
///    "waring"; when it opens over the basket, they swap back and the lights get "bright". It switches on the
///    screen texture ("View/Main Camera/ScreenCamera", the global texture "sc") and the blur on the player's
///    camera, which fades in behind the settings panel while it is open;
///  - the swipe view control on the view rig, its drag surface "Canvas/Pan" and its speed slider
///    "Canvas/Settings/CamSpeed" (stored as "camspeed");
///  - the settings panel "Canvas/Settings", opened by "Canvas/SettingsButton": the quality and vertical-sync
///    sliders of the kept quality object ("Quality"), the master volume ("Canvas/Settings/Sound"), and the music
///    and effect volumes of the kept sound object ("SoundMusic") over the scene's music ("Dressing/Music"), the
///    claw's sources and the click sound that the UI buttons play ("Dressing/Click");
///  - the frame-rate readout "Canvas/Fps";
///  - the web poster "Poster" (layer 9, behind the cabinet) and the version check ("Canvas/Version", the update
///    panel "Canvas/Update"), both reading the maker's site (WebAdress::url_pre);
///  - the blob shadow under the claw's head ("Crane/BlobShadow" once it has left the head), lying on whatever is
///    below it;
///  - the cabinet's trim: two rows of bulbs along the front and back glass ("Dressing/TrimFront",
///    "Dressing/TrimBack") whose highlight chases along them every 0.1 s, a small light ("Dressing/Flash")
///    following the back one;
///  - the shadow camera over the bed ("Dressing/ShadowCamera"), looking along the scene's light and drawing the
///    shadow texture ("shad"), with its projection matrices ("projSH", "projM2") and the light's direction
///    ("lightdir", from "Dressing/LightDir"); the quality object switches it with the shadow tier;
///  - the water over the screen: the screen-sized image "Canvas/Water" in the ripples' material, its field
///    ("Water") and normal textures ("NormalTex") kept for the whole run and splashed by screen touches;
///  - the store button "Canvas/Buy" with its status "Canvas/StoreStatus" (a purchase hides the no-credit
///    notice), and the rewarding ad banner with its label "Canvas/AdText";
///  - the laser, the projectile thrower, and the splash and pooled sparks of a prize landing in the chute
///    (DressPlayEffects).
void DressPlayScene(const PlayDressing& parts);

}  // namespace scenes
