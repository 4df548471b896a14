#pragma once
#include "effects/Screenwater_UI.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"

/// Paints the touched pixel of a surface's main texture black, splashes the ripples at the matching cell of its
/// normal texture and passes the touched texture coordinate to the surface material as "_SetPoint".
class ShootUVMat : public engine::Behaviour {
    ENGINE_COMPONENT(ShootUVMat, engine::Behaviour)
public:
    ShootUVMat() = default;
    ShootUVMat(const ShootUVMat&) = default;

    /// The main camera, taken at the first frame.
    engine::Handle<engine::Camera> cam;
    /// May be null: the surface is then only painted.
    engine::Handle<Screenwater_UI> SWU;
    engine::Vector4 V4{0.0f, 0.0f, 1.0f, 1.0f};

    void OnFirstFrame() override;
    void OnFrame() override;
};
