#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Texture2D.h"

/// Owns, for the whole run, the two normal textures of the water ripples: `norTexA` follows the screen's aspect
/// ratio (129 x (`mathscreensize` + 1)), `norTexB` is square (129 x 129). The first instance keeps its object
/// across scene loads; a later one removes its own object.
class ScreenNormalTex : public engine::Behaviour {
    ENGINE_COMPONENT(ScreenNormalTex, engine::Behaviour)
public:
    ScreenNormalTex() = default;
    ScreenNormalTex(const ScreenNormalTex&) = default;

    static inline engine::Handle<ScreenNormalTex> Instance;
    static inline std::shared_ptr<engine::Texture2D> norTexA;
    static inline std::shared_ptr<engine::Texture2D> norTexB;
    /// Columns of the ripple grids.
    static inline int screensize = 128;
    /// Lines of the screen-aspect grid, recomputed by every instance's creation.
    static inline int mathscreensize = 0;

    /// round(width × screen height / screen width), halves to the even neighbour.
    static int MathScreen(int width);

    void OnCreate() override;
};
