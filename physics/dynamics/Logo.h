#pragma once

namespace GV {

/// Shows the engine logo in a corner of the screen for the rest of the scene. Constructing one reads the logo
/// resource into a texture and adds a hidden object carrying a LogoGUI; a missing or short resource is logged
/// and no logo is shown.
class Logo {
public:
    Logo();
};

}  // namespace GV
