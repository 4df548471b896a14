#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialOverrides.h"
#include "engine/render/Renderer.h"
#include "game/IGifAction.h"

namespace engine {
class Rigidbody;
}

/// The prize component, on the top object of each prize template (the one with the prize's body). It tags its
/// object "bear" on layer 8, gives the prize its level 0 to 7, carries the scored flag, keeps the live-prize count
/// as the pool hands the prize out and takes it back, and fades the aiming highlight ("_AniChange") through a
/// per-renderer property block.
class GifSet : public engine::Behaviour {
    ENGINE_COMPONENT(GifSet, engine::Behaviour)
public:
    enum class GifType { Static = 0, Ani = 1, Crack = 2 };
    enum class GifLevel { one = 1, two = 2, three = 3, four = 4, five = 5, six = 6, seven = 7, eight = 8 };

    GifSet() = default;
    GifSet(const GifSet&) = default;

    /// The display strategy, chosen before the first frame; none for the crack type.
    std::shared_ptr<IGifAction> Setgif;
    GifType gifType = GifType::Static;
    GifLevel giflevel = GifLevel::one;
    engine::Handle<engine::Rigidbody> cachedRigidBody;
    /// The renderer the highlight is written to.
    engine::Handle<engine::Renderer> RR;
    float reducetimepros = 0.0f;
    int getlevelpros = 0;
    bool Dirtypros = false;
    engine::MaterialOverrides Props;
    engine::Handle<engine::Transform> mytran;

    /// The highlight value: 1.5 fades to below 0 in 0.5 s.
    float reducetime() const { return reducetimepros; }
    void setReducetime(float value) { reducetimepros = value; }
    /// The level index 0 to 7.
    int getlevel() const { return getlevelpros; }
    /// The prize has been scored since it was last handed out.
    bool Dirty() const { return Dirtypros; }
    void setDirty(bool value) { Dirtypros = value; }

    /// The pool hands the prize out: it falls into the pile, counts as live and may score again.
    void OnSpawn();
    /// The pool takes it back.
    void OnDespawn();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    static void DeclareMethods(engine::MethodTable<GifSet>& m) {
        m.Add("OnSpawn", &GifSet::OnSpawn);
        m.Add("OnDespawn", &GifSet::OnDespawn);
    }
};
