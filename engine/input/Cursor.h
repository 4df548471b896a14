#pragma once

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

/// The pointer's lock and visibility, as the game sets them. A headless run records them; a window applies them.
struct Cursor {
    CursorLockMode lockState = CursorLockMode::None;
    bool visible = true;
};

}  // namespace engine
