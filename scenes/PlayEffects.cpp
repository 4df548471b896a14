/*
 * Wires the decorative effects onto a play scene that is already built.
 * RegisterPlayEffectTemplates has to run first, because the thrower fetches its snowball from the
 * template store while DressPlayEffects is running. DressPlayEffects then builds the laser, arms
 * the thrower and connects the water, and finally hangs a listener on the chute. From then on a
 * scoring prize drives everything through that listener: the status effect spawns the pooled
 * sparks, and the chute's mouth is projected to the screen to place a splash.
 */
#include "scenes/PlayEffects.h"

#include <memory>
#include <vector>

#include "effects/EffectShaders.h"
#include "effects/KwoStatusEffect.h"
#include "effects/LaserBRotate_C.h"
#include "effects/LaserBurn_C.h"
#include "effects/Mebo_AutoDestructShuriken_coro.h"
#include "effects/Screenwater_UI.h"
#include "effects/Shoot.h"
#include "effects/WaterShow.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "game/DestBurn_C.h"
#include "game/PlaneColl.h"
#include "scenes/PlayDressing.h"
#include "scenes/SceneElements.h"

using namespace engine;

namespace scenes {
namespace {

// The key shared by registration and lookup; both must use the same name for the thrower to find
// its ball.
constexpr const char* kSnowball = "Snowball";
const Color kLaserColor(1.0f, 0.15f, 0.1f, 0.8f);

// Makes a new material on each call, so recolouring one user's material leaves the others alone.
std::shared_ptr<Material> Unlit(const char* name, Color color) {
    auto m = std::make_shared<Material>(name, "Unlit/Color");
    m->setColor(color);
    return m;
}

/// Streaks of dust along the beam: grey levels from a fixed sequence of their own (the game's random numbers
/// stay as they are).
std::shared_ptr<Texture2D> Dust() {
    auto dust = std::make_shared<Texture2D>(64, 4);
    dust->name = "LaserDust";
    uint32_t state = 12345;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition, so the fixed seed gives the same
            // texture on every run. Only the top byte is used below, as the low bits of such a
            // generator repeat after short cycles.
            state = state * 1664525u + 1013904223u;
            // The top byte runs from 0 to 255, which keeps the grey between 0.3 and 1.0 so the
            // beam never goes dark; a byte of 128 gives about 0.65.
            float g = 0.3f + 0.7f * static_cast<float>(state >> 24) / 255.0f;
            dust->SetPixel(x, y, Color(g, g, g, 1));
        }
    dust->Apply();
    return dust;
}

/// Small sparks thrown off a surface, started and stopped by whoever places them.
ParticleSystem* Sparks(SceneObject* go, Color color, float rate) {
    auto* sparks = go->AddComponent<ParticleSystem>();
    sparks->playOnCreate = false;
    sparks->rateOverTime = rate;
    sparks->startLifetime = 0.3f;
    sparks->startSpeed = 2.5f;
    sparks->spreadAngle = 50.0f;
    sparks->gravityModifier = 0.6f;
    sparks->startSize = 0.06f;
    sparks->startColor = color;
    return sparks;
}

void BuildLaser(Transform* root) {
    SceneObject* laser = Element("Laser", root);
    // Kept inactive while its components are added and pointed at each other; the last line of
    // this function switches it on.
    laser->SetActive(false);
    laser->transform()->setPosition(Vector3(-2.05f, -1.65f, 2.05f));  // above the spawn areas
    laser->transform()->setRotation(Quaternion::Euler(0, 90, 0));  // its right axis across the cabinet at first
    laser->AddComponent<LaserBRotate_C>()->speedy = 24.0f;
    auto* line = laser->AddComponent<LineRenderer>();
    auto beam = std::make_shared<Material>("LaserAdvanced", EffectShaders::LaserAdvanced);
    beam->SetTexture("_Mask", Dust());
    beam->renderQueue = 3000;
    line->setSharedMaterial(beam);
    auto* burn = laser->AddComponent<LaserBurn_C>();
    burn->StartPoint = laser->transform();
    // All bits set, so the mask leaves out no layer.
    burn->Layer = ~0;
    burn->LaserColor = kLaserColor;
    burn->StartWidth = burn->EndWidth = 0.03f;
    burn->LaserDist = 6.0f;
    burn->SourceFlare = laser->AddComponent<LensFlare>();
    // The end flare and the sparks sit beside the laser rather than under it, so the laser's
    // turning does not carry them along.
    burn->EndFlare = Element("LaserEnd", root)->AddComponent<LensFlare>();
    burn->HitSparks = Sparks(Element("LaserSparks", root), Color::white, 90.0f);
    burn->SparkUseLaserColor = true;
    SceneObject* mark = Element("BurnMark", root);
    mark->SetActive(false);  // the original; its copies last a third of a second each
    mark->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube(Vector3(0.04f, 0.004f, 0.04f)));
    mark->AddComponent<MeshRenderer>()->setSharedMaterial(Unlit("BurnMark", Color(0.1f, 0.05f, 0.02f, 1)));
    auto* fade = mark->AddComponent<DestBurn_C>();
    fade->UseLifeTime = true;
    fade->lifetime = 0.3f;
    burn->BurnMarks = mark->transform();
    laser->SetActive(true);
}

/// Thrown from the player's camera at the glass.
void BuildThrower(Transform* view) {
    auto* thrower = view->sceneObject()->AddComponent<Shoot>();
    thrower->projectails.emplace_back(Templates::Get(kSnowball)->GetComponent<Rigidbody>());
}

/// Sparks out of the chute's mouth, back in their pool half a second after each spawn. The pool spawns them at
/// the world's origin: the sparks sit at the mouth relative to it.
SceneObject* BuildScoreSparks(Transform* root, Vector3 mouth) {
    SceneObject* effect = Element("ScoreSparks", root);
    effect->SetActive(false);
    SceneObject* sparks = Element("Sparks", effect->transform(), mouth);
    // Turns the emitter's forward axis straight up.
    sparks->transform()->setRotation(Quaternion::LookRotation(Vector3::up));
    ParticleSystem* burst = Sparks(sparks, Color(1.0f, 0.85f, 0.3f, 1), 70.0f);
    // Sparks() leaves this off for emitters that are started by hand; nothing here starts this
    // one, so it has to start by itself.
    burst->playOnCreate = true;
    burst->startSpeed = 3.5f;
    burst->startLifetime = 0.5f;
    effect->AddComponent<Mebo_AutoDestructShuriken_coro>();
    return effect;
}

}  // namespace

void RegisterPlayEffectTemplates() {
    Templates::Register(kSnowball, [](SceneObject& root) {
        // The drawn sphere and the collider below use the same radius; change both together, or
        // the ball will hit things away from where it is seen.
        root.AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Sphere(0.1f));
        root.AddComponent<MeshRenderer>()->setSharedMaterial(Unlit("Snow", Color(0.9f, 0.95f, 1.0f, 1)));
        root.AddComponent<SphereCollider>()->setRadius(0.1f);
        root.AddComponent<Rigidbody>()->setMass(0.1f);
        auto* trail = root.AddComponent<TrailRenderer>();
        trail->time = 0.3f;
        trail->startWidth = 0.12f;
        trail->endWidth = 0.0f;
        trail->startColor = Color(0.8f, 0.9f, 1.0f, 0.6f);
        trail->endColor = Color(0.8f, 0.9f, 1.0f, 0.0f);
        auto* gone = root.AddComponent<DestBurn_C>();
        gone->UseLifeTime = true;
        gone->lifetime = 3.0f;
    });
}

// The view, canvas, camera, chute and status are used unchecked and must exist. "Water" and
// "ScreenCamera" are looked up by name and may be absent, which leaves the matching field unset,
// so create them before this call.
void DressPlayEffects(Transform* root, const PlayDressing& parts, KwoStatusEffect* status) {
    BuildLaser(root);
    BuildThrower(parts.view);
    auto* show = Element("WaterShow", root)->AddComponent<WaterShow>();
    if (Transform* water = parts.canvas->Find("Water")) show->surface = water->sceneObject()->GetComponent<Image>();
    if (Transform* eye = parts.camera->transform()->Find("ScreenCamera"))
        show->screenCamera = eye->sceneObject()->GetComponent<Camera>();
    PlaneColl* chute = parts.chute;
    // The chute's origin is the centre of its floor slab, at y -4.1 in the built cabinet; adding
    // 1.1 gives -3.0, the top of the prize bed, where the hole opens.
    Vector3 mouth = chute->transform()->position() + Vector3(0, 1.1f, 0);
    status->prefabs.emplace_back(BuildScoreSparks(root, mouth));
    status->amount = 2;
    // The listener keeps a handle instead of the raw pointer, so it can tell when the status
    // effect is gone and do nothing.
    Handle<KwoStatusEffect> effect(status);
    chute->hitAtion.Add(chute, [effect, mouth](SceneObject*) {
        if (!effect) return;
        effect->SpawnAll();
        Camera* eye = Camera::main();
        if (Screenwater_UI* water = Screenwater_UI::Instance.get(); water && eye) {
            // Projected at the moment of scoring, since the player may have turned the view since
            // the last prize. Without water or a main camera the splash is skipped, but the sparks
            // have already been spawned.
            Vector3 at = eye->WorldToScreenPoint(mouth);
            water->splashAtDead(at.x, at.y);
        }
    });
}

}  // namespace scenes
