#pragma once
#include "effects/Screenwater_UI.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector4.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

/// Turns a touch on this water mesh, or something hitting it, into a ripple splash at the touched texture
/// coordinate, and passes the (mirrored) point to the surface material as "_SetPoint".
class ShootUV : public engine::Behaviour {
    ENGINE_COMPONENT(ShootUV, engine::Behaviour)
public:
    ShootUV() = default;
    ShootUV(const ShootUV&) = default;

    /// The camera touches are cast from.
    engine::Handle<engine::Camera> cam;
    /// Found by type at creation.
    engine::Handle<Screenwater_UI> SWU;
    /// Size of the surface's normal texture, once known.
    int width = 0;
    int height = 0;
    engine::Handle<engine::Renderer> thisrender;
    /// The texture size is known.
    bool frist = false;
    engine::Vector4 V4{0.0f, 0.0f, 0.2f, 1.0f};

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void ReadTextureSize();
    void SplashAt(const engine::RaycastHit& hit);
};
