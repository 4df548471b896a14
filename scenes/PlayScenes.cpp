#include "scenes/PlayScenes.h"

#include <cmath>
#include <memory>
#include <string>

#include "effects/EffectShaders.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Maths.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenJoystick.h"
#include "game/ClawContorl.h"
#include "game/ColliderStop.h"
#include "game/GifSet.h"
#include "game/JoystickShow.h"
#include "game/KwoClawEngine.h"
#include "game/LaserPlane.h"
#include "game/PlaneColl.h"
#include "game/RandSpawn.h"
#include "game/RayLine.h"
#include "scenes/CabinetGlass.h"
#include "scenes/PlayDressing.h"
#include "scenes/PlayEffects.h"
#include "scenes/PlayRound.h"
#include "scenes/SceneElements.h"

using namespace engine;

namespace scenes {
namespace {

// The cabinet's measures.
constexpr float kBedY = -3.0f;      ///< top of the prize bed
constexpr float kHalfWidth = 2.2f;  ///< inner half-width of the cabinet
constexpr float kHole = 1.3f;       ///< the chute's hole: x and z from here to the wall
constexpr float kChuteY = -4.0f;    ///< top of the chute floor
constexpr float kWallHeight = 2.2f;
constexpr float kFenceHeight = 0.35f;

// The crane's measures.
constexpr float kHookBelowHead = 0.2f;  ///< the tip (and hook point) under the fingers' hinges
constexpr float kStartHook = -0.6f;     ///< hook height at start, above hightMax
constexpr float kFingerRadius = 0.2f;   ///< hinges around the head's axis
constexpr float kFingerLength = 0.45f;
/// Across the hinge axis. Four fingers leave gaps on the diagonals between them; the fingers are wide enough
/// that a round prize thrown against a gap when the carry starts or stops cannot squeeze out through it.
constexpr float kFingerWidth = 0.1f;

struct FingerSettings {
    float mass = 0.3f;
    /// The hinges lie wider than the prizes, so that the closed fingers lean inward: a cradle narrower at the
    /// bottom than the prize it holds.
    float closedAngle = -20.0f;  ///< inward limit
    float openAngle = 25.0f;     ///< outward limit
    /// The hinge's closing drive: a motor turning the finger inward with a bounded torque, so that a closed
    /// finger keeps squeezing what it holds and resists being swung open while the claw travels.
    float closingSpeed = -90.0f;
    float closingTorque = 4.0f;
    float torque = 6.0f;  ///< opening torque at full ramp, above the closing torque
    float friction = 1.2f;
};

std::shared_ptr<Material> Colored(const std::string& name, Color color) {
    auto m = std::make_shared<Material>(name);
    m->setColor(color);
    return m;
}

SceneObject* Child(const char* name, Transform* parent, Vector3 worldPosition) {
    SceneObject* go = SceneObject::Create(name, parent);
    go->transform()->setPosition(worldPosition);
    return go;
}

/// Draws `mesh` on `go` in `m`.
void Looks(SceneObject* go, std::shared_ptr<Mesh> mesh, const std::shared_ptr<Material>& m) {
    go->AddComponent<MeshFilter>()->setSharedMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(m);
}

/// A thin red line of light (the aiming aids draw their points into it).
LineRenderer* AimingLine(SceneObject* go) {
    auto* line = go->AddComponent<LineRenderer>();
    auto material = std::make_shared<Material>("AimLine", "Unlit/Transparent");
    material->setColor(Color(1.0f, 0.2f, 0.2f, 0.8f));
    material->renderQueue = 3000;
    line->setSharedMaterial(std::move(material));
    line->castShadows = false;
    line->startWidth = line->endWidth = 0.015f;
    return line;
}

/// A static box given by its world centre and size; drawn in `m` when one is given.
SceneObject* Block(const char* name, Transform* parent, Vector3 center, Vector3 size,
                   const std::shared_ptr<Material>& m) {
    SceneObject* go = Child(name, parent, center);
    go->AddComponent<BoxCollider>()->setSize(size);
    if (m) Looks(go, PrimitiveMeshes::Cube(size), m);
    return go;
}

std::shared_ptr<AudioClip> Clip(const char* name, float length) {
    return std::make_shared<AudioClip>(AudioClip{name, length});
}

AudioSource* Sound(SceneObject* go, const char* clip, float length, bool loop) {
    auto* source = go->AddComponent<AudioSource>();
    source->playOnCreate = false;
    source->loop = loop;
    source->clip = Clip(clip, length);
    return source;
}

// --- prizes ---

struct PrizeKind {
    GifSet::GifLevel level;
    GifSet::GifType type;
    enum Shape { Box, Ball, Capsule } shape;
    Vector3 size;  ///< box size; x is the radius of a ball, x and y radius and height of a capsule
    Color color;
};

const PrizeKind kPrizes[8] = {
    {GifSet::GifLevel::one, GifSet::GifType::Static, PrizeKind::Box, {0.28f, 0.26f, 0.28f}, {0.9f, 0.8f, 0.6f, 1}},
    {GifSet::GifLevel::two, GifSet::GifType::Static, PrizeKind::Ball, {0.14f, 0, 0}, {0.6f, 0.8f, 1.0f, 1}},
    {GifSet::GifLevel::three, GifSet::GifType::Static, PrizeKind::Box, {0.26f, 0.3f, 0.26f}, {1.0f, 0.6f, 0.7f, 1}},
    {GifSet::GifLevel::four, GifSet::GifType::Ani, PrizeKind::Capsule, {0.12f, 0.34f, 0}, {0.7f, 1.0f, 0.6f, 1}},
    {GifSet::GifLevel::five, GifSet::GifType::Ani, PrizeKind::Box, {0.3f, 0.24f, 0.26f}, {1.0f, 0.9f, 0.3f, 1}},
    {GifSet::GifLevel::six, GifSet::GifType::Static, PrizeKind::Ball, {0.13f, 0, 0}, {0.8f, 0.5f, 1.0f, 1}},
    {GifSet::GifLevel::seven, GifSet::GifType::Ani, PrizeKind::Box, {0.27f, 0.27f, 0.27f}, {1.0f, 0.5f, 0.2f, 1}},
    {GifSet::GifLevel::eight, GifSet::GifType::Crack, PrizeKind::Box, {0.25f, 0.28f, 0.25f}, {1.0f, 0.84f, 0.0f, 1}},
};

std::string PrizeName(int level) { return "Prize" + std::to_string(level); }

/// A prize: its body and collider on the root (the tip reads the collider's object's tag), its looks on a child.
void BuildPrize(SceneObject& root, const PrizeKind& kind) {
    auto* body = root.AddComponent<Rigidbody>();
    body->setMass(0.1f);
    // Plush hardly rolls: without this a ball or capsule set rolling on the bed keeps rolling, away from under
    // the claw that was aimed at it.
    body->setAngularDrag(2.0f);
    body->setIsKinematic(true);  // until the pool hands it out
    PhysicsMaterial plush{1.2f, 0.0f};
    switch (kind.shape) {
        case PrizeKind::Box: {
            auto* box = root.AddComponent<BoxCollider>();
            box->setSize(kind.size);
            box->material = plush;
            break;
        }
        case PrizeKind::Ball: {
            auto* ball = root.AddComponent<SphereCollider>();
            ball->setRadius(kind.size.x);
            ball->material = plush;
            break;
        }
        case PrizeKind::Capsule: {
            auto* capsule = root.AddComponent<CapsuleCollider>();
            capsule->setRadius(kind.size.x);
            capsule->setHeight(kind.size.y);
            capsule->material = plush;
            break;
        }
    }
    SceneObject* skin = SceneObject::Create("Skin", root.transform());
    std::shared_ptr<Mesh> mesh = kind.shape == PrizeKind::Box    ? PrimitiveMeshes::Cube(kind.size)
                                 : kind.shape == PrizeKind::Ball ? PrimitiveMeshes::Sphere(kind.size.x)
                                                                 : PrimitiveMeshes::Cube(Vector3(2 * kind.size.x, kind.size.y, 2 * kind.size.x));
    Looks(skin, std::move(mesh), Colored(root.name(), kind.color));
    auto* gif = root.AddComponent<GifSet>();
    gif->giflevel = kind.level;
    gif->gifType = kind.type;
}

// --- the cabinet ---

struct Cabinet {
    PlaneColl* chute;
    Transform* limiterLeft;
    Transform* limiterRight;
    Transform* limiterFront;
    Transform* limiterBack;
    std::vector<Transform*> spawnAreas;
};

Cabinet BuildCabinet(Transform* root) {
    // The felt shows the shadows of what hangs and lies above it.
    auto felt = Colored("Felt", Color(0.2f, 0.1f, 0.4f, 1));
    felt->shader = EffectShaders::ShadowReceiver;
    auto trim = Colored("Trim", Color(0.9f, 0.2f, 0.3f, 1));
    const float w = kHalfWidth;
    const float t = 0.2f;  // thickness
    // The bed: everything but the hole at the (+x, +z) corner.
    float holeSize = w - kHole;
    Block("Bed", root, Vector3((-w + kHole) / 2, kBedY - t / 2, 0), Vector3(w + kHole, t, 2 * w), felt);
    Block("BedFront", root, Vector3(kHole + holeSize / 2, kBedY - t / 2, (-w + kHole) / 2),
          Vector3(holeSize, t, w + kHole), felt);
    // Walls, tall enough for the crane's whole travel.
    float wallY = kBedY + kWallHeight / 2;
    // The glass walls are drawn as faint panes where their middles stand, chrome posts at their corners. The
    // glass is "reflective": a laser beam ends on it without sparks.
    for (SceneObject* wall :
         {Block("WallLeft", root, Vector3(w + t / 2, wallY, 0), Vector3(t, kWallHeight + 2, 2 * w + 2 * t), nullptr),
          Block("WallRight", root, Vector3(-w - t / 2, wallY, 0), Vector3(t, kWallHeight + 2, 2 * w + 2 * t), nullptr),
          Block("WallBack", root, Vector3(0, wallY, w + t / 2), Vector3(2 * w, kWallHeight + 2, t), nullptr),
          Block("WallFront", root, Vector3(0, wallY, -w - t / 2), Vector3(2 * w, kWallHeight + 2, t), nullptr)})
        wall->setTag("reflective");
    auto chrome = Colored("Post", Color(0.75f, 0.75f, 0.8f, 1));
    auto post = PrimitiveMeshes::Cube(Vector3(0.08f, kWallHeight + 1, 0.08f));
    for (float x : {-w - t / 2, w + t / 2})
        for (float z : {-w - t / 2, w + t / 2})
            Looks(Child("Post", root, Vector3(x, kBedY + (kWallHeight + 1) / 2, z)), post, chrome);
    BuildCabinetGlass(root, Vector3::zero, w + t / 2, kBedY, kWallHeight + 1);
    // The fence around the hole keeps the pile out of the chute.
    float fenceY = kBedY + kFenceHeight / 2;
    float thin = 0.04f;
    Block("FenceX", root, Vector3(kHole - thin / 2, fenceY, kHole + holeSize / 2),
          Vector3(thin, kFenceHeight, holeSize), trim);
    Block("FenceZ", root, Vector3(kHole + holeSize / 2, fenceY, kHole - thin / 2),
          Vector3(holeSize, kFenceHeight, thin), trim);
    // The chute: a shaft under the hole down to its floor.
    float shaftY = (kBedY + kChuteY) / 2;
    float shaftH = kBedY - kChuteY;
    Block("ShaftX", root, Vector3(kHole - thin / 2, shaftY, kHole + holeSize / 2), Vector3(thin, shaftH, holeSize),
          trim);
    Block("ShaftZ", root, Vector3(kHole + holeSize / 2, shaftY, kHole - thin / 2), Vector3(holeSize, shaftH, thin),
          trim);
    SceneObject* chute = Child("Chute", root, Vector3(kHole + holeSize / 2, kChuteY - t / 2, kHole + holeSize / 2));
    chute->AddComponent<BoxCollider>()->setSize(Vector3(holeSize, t, holeSize));
    Looks(chute, PrimitiveMeshes::Cube(Vector3(holeSize, t, holeSize)), trim);
    auto* floor = chute->AddComponent<PlaneColl>();

    Cabinet cabinet{};
    cabinet.chute = floor;
    // Steering keeps the head within x [right + 0.5, left + 0.5] and z [front, back]; the carry ends just past
    // left + 0.5 and back + 0.5, over the middle of the hole.
    float y = kStartHook + kHookBelowHead;
    float basket = kHole + (w - kHole) / 2 - 0.5f;
    cabinet.limiterLeft = Child("LimiterLeft", root, Vector3(basket, y, 0))->transform();
    cabinet.limiterRight = Child("LimiterRight", root, Vector3(-w, y, 0))->transform();
    cabinet.limiterFront = Child("LimiterFront", root, Vector3(0, y, 0.5f - w))->transform();
    cabinet.limiterBack = Child("LimiterBack", root, Vector3(0, y, basket))->transform();
    auto area = [&](const char* name, Vector3 center, Vector3 size) {
        SceneObject* go = Child(name, root, center);
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(true);
        cabinet.spawnAreas.push_back(go->transform());
    };
    // Over the bed, clear of the walls and of the fence.
    float inner = w - 0.3f;
    float split = kHole - 0.3f;
    area("SpawnArea", Vector3((split - inner) / 2, -1.9f, 0), Vector3(split + inner, 0.2f, 2 * inner));
    area("SpawnAreaFront", Vector3((split + inner) / 2, -1.9f, (split - inner) / 2),
         Vector3(inner - split, 0.2f, inner + split));
    return cabinet;
}

// --- the crane ---

struct Crane {
    KwoClawEngine* engine;
    Transform* head;
};

/// A finger hinged to the head at angle `yaw` around it, hanging straight down at the joint's zero; positive
/// hinge angles (and the finger's opening torque about its local -x) swing its tip outward.
void BuildFinger(Transform* root, Rigidbody* head, Vector3 hinge, float yaw, const FingerSettings& s) {
    SceneObject* finger = SceneObject::Create("Finger", root);
    Vector3 outward(std::sin(yaw * Maths::Deg2Rad), 0, std::cos(yaw * Maths::Deg2Rad));
    finger->transform()->SetPositionAndRotation(hinge + outward * kFingerRadius,
                                                Quaternion::LookRotation(outward, Vector3::up));
    auto* box = finger->AddComponent<BoxCollider>();
    box->setSize(Vector3(kFingerWidth, kFingerLength, 0.04f));
    box->setCenter(Vector3(0, -kFingerLength / 2, 0));
    box->material = PhysicsMaterial{s.friction, 0.0f};
    // The tip curls inward: a prize slipping in the closed claw comes to rest on the tips.
    SceneObject* toe = SceneObject::Create("Toe", finger->transform());
    toe->transform()->setLocalPosition(Vector3(0, -kFingerLength + 0.015f, -0.04f));
    auto* toeBox = toe->AddComponent<BoxCollider>();
    toeBox->setSize(Vector3(kFingerWidth, 0.03f, 0.08f));
    toeBox->material = box->material;
    SceneObject* look = SceneObject::Create("Look", finger->transform());
    look->transform()->setLocalPosition(Vector3(0, -kFingerLength / 2, 0));
    Looks(look, PrimitiveMeshes::Cube(Vector3(kFingerWidth, kFingerLength, 0.04f)), Colored("Chrome", Color(0.8f, 0.8f, 0.85f, 1)));
    auto* body = finger->AddComponent<Rigidbody>();
    body->setMass(s.mass);
    body->setAngularDrag(0.5f);
    auto* joint = finger->AddComponent<HingeJoint>();
    joint->setConnectedBody(head);
    joint->setAnchor(Vector3::zero);
    joint->setAxis(Vector3(-1, 0, 0));
    joint->setUseLimits(true);
    joint->setLimits(JointLimits{s.closedAngle, s.openAngle, 0.0f});
    joint->setUseMotor(true);
    joint->setMotor(JointMotor{s.closingSpeed, s.closingTorque});
    finger->AddComponent<ClawContorl>()->torque = s.torque;
}

Crane BuildCrane(Transform* root, const Cabinet& cabinet, Button* drop) {
    FingerSettings fingers;
    SceneObject* head = SceneObject::Create("Head", root);
    // The head's own x and z axes point along world -x and -z.
    head->transform()->SetPositionAndRotation(Vector3(0, kStartHook + kHookBelowHead, 0), Quaternion::Euler(0, 180, 0));
    auto* headBody = head->AddComponent<Rigidbody>();
    headBody->setIsKinematic(true);
    Vector3 palm = head->transform()->position();
    Transform* hook = Child("Hook", head->transform(), palm - Vector3(0, kHookBelowHead, 0))->transform();
    SceneObject* tip = Child("Tip", head->transform(), hook->position());
    auto* tipVolume = tip->AddComponent<SphereCollider>();
    tipVolume->setRadius(0.05f);
    tipVolume->setIsTrigger(true);
    auto* stop = tip->AddComponent<ColliderStop>();
    // The palm under the hinges keeps a squeezed prize from riding up into the claw.
    SceneObject* palmPlate = Child("Palm", head->transform(), palm - Vector3(0, 0.08f, 0));
    palmPlate->AddComponent<BoxCollider>()->setSize(Vector3(0.28f, 0.04f, 0.28f));
    for (int i = 0; i < 4; ++i) BuildFinger(root, headBody, palm, 90.0f * i, fingers);

    // The gantry: the motor block rides with the head, the tube beam behind it carries the rollers.
    SceneObject* motor = Child("Motor", root, Vector3(0, 0.6f, 0));
    Looks(motor, PrimitiveMeshes::Cube(Vector3(0.3f, 0.2f, 0.3f)), Colored("Motor", Color::gray));
    SceneObject* tubes = Child("Tubos", root, Vector3(0, 0.7f, 0));
    Looks(tubes, PrimitiveMeshes::Cube(Vector3(2 * kHalfWidth, 0.06f, 0.06f)), Colored("Tubes", Color::gray));
    std::vector<Handle<Transform>> rollers;
    for (float x : {-kHalfWidth, kHalfWidth})
        rollers.emplace_back(Child("Roller", tubes->transform(), Vector3(x, 0.7f, 0))->transform());

    // The aiming aids: a line straight down from the head, and the spot cast from under the tip.
    SceneObject* pointer = Child("RayLine", head->transform(), palm);
    pointer->transform()->setRotation(Quaternion::LookRotation(Vector3::down, Vector3::forward));
    auto* rayLine = pointer->AddComponent<RayLine>();
    rayLine->LR = AimingLine(pointer);
    Transform* cast = Child("CastingPoint", head->transform(), hook->position() - Vector3(0, 0.1f, 0))->transform();
    Transform* origin = Child("LaserOrigin", head->transform(), palm)->transform();
    SceneObject* spot = Child("Spot", head->transform(), cast->position());
    spot->AddComponent<MeshRenderer>()->setSharedMaterial(Colored("Spot", Color(1, 0, 0, 0.6f)));
    auto* laser = spot->AddComponent<LaserPlane>();
    laser->LR = AimingLine(Child("LaserLine", root, palm));
    laser->orginpoint = origin;
    laser->castingPoint = cast;

    auto* claw = head->AddComponent<KwoClawEngine>();
    claw->LimiterLeft = cabinet.limiterLeft;
    claw->LimiterRight = cabinet.limiterRight;
    claw->LimiterFront = cabinet.limiterFront;
    claw->LimiterBack = cabinet.limiterBack;
    claw->roll = rollers;
    claw->Butt = drop;
    claw->CS = stop;
    claw->hightMax = -1.2f;
    claw->hightMin = -2.75f;
    claw->correctorSeparacionTubos = 0.0f;
    claw->Tubos = tubes;
    claw->Motor = motor;
    claw->speed = 0.5f;
    claw->speed_Claw = 0.6f;
    claw->hightHook = hook;
    claw->ASource = Sound(head, "motor", 0.4f, false);
    claw->ASource2 = Sound(head, "drop", 1.0f, false);
    return {claw, head->transform()};
}

// --- controls ---

struct Controls {
    Button* drop;
};

Controls BuildControls(Transform* canvas) {
    Button* button = ButtonAt("Drop", canvas, Vector3(270, -330, 0), "DROP");  // clear of the level counts
    button->size = Vector2(170, 110);
    button->inputButton = "Jump";  // Space drops too
    SceneObject* move = Element("Move", canvas, Vector3(-230, -330, 0));
    auto* stick = move->AddComponent<OnScreenJoystick>();
    stick->joystickName = "Move";
    // The arrows and WASD steer as the stick does.
    stick->horizontalAxis = "Horizontal";
    stick->verticalAxis = "Vertical";
    return {button};
}

void BuildModelJoystick(Transform* root, Button* drop) {
    Vector3 at(0, -3.5f, -2.2f);  // on the cabinet's front panel
    SceneObject* anchor = Child("KnobAnchor", root, at + Vector3(0, 0.3f, 0));
    Transform* knob = SceneObject::Create("Top", anchor->transform())->transform();
    Transform* bottom = Child("BottomAnchor", root, at)->transform();
    Transform* base = Child("Base", root, at)->transform();
    SceneObject* lever = Child("Lever", root, at);
    Looks(lever, PrimitiveMeshes::Cube(Vector3(0.06f, 0.3f, 0.06f)), Colored("Lever", Color::red));
    auto* show = lever->AddComponent<JoystickShow>();
    show->Top = knob;
    show->Bottom = bottom;
    show->MoveBottom = base;
    show->BT = drop;
    show->Am = lever->AddComponent<Animator>();
}

void BuildSpawner(Transform* root, const Cabinet& cabinet) {
    SceneObject* go = SceneObject::Create("Spawner", root);
    auto* spawner = go->AddComponent<RandSpawn>();
    for (Transform* area : cabinet.spawnAreas) spawner->address.emplace_back(area);
    for (int level = 0; level < 8; ++level) spawner->prefabs.emplace_back(Templates::Get(PrizeName(level)));
    spawner->amount = 10;
}

/// The player's view from in front of the cabinet, a little above it, and the light over the player's shoulder.
void BuildView(Transform* root) {
    SceneObject* eye = SceneObject::Create("Main Camera", root);
    eye->setTag("MainCamera");
    const Vector3 at(0, 0.4f, -6.2f);
    eye->transform()->SetPositionAndRotation(at, Quaternion::LookRotation(Vector3(0, -2.4f, 0.4f) - at));
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 42.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.08f, 0.06f, 0.12f, 1);
    SceneObject* sun = SceneObject::Create("Light", root);
    sun->transform()->setRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->lightType = LightType::Directional;
}

/// A root built inactive, so that every setting is in place before anything wakes.
SceneObject* Root(const char* name) {
    SceneObject* go = SceneObject::Create(name);
    go->SetActive(false);
    return go;
}

void BuildPlayScene() {
    SceneObject* cabinetRoot = Root("Cabinet");
    SceneObject* canvas = CanvasRoot("Canvas");
    canvas->SetActive(false);
    SceneObject* crane = Root("Crane");
    SceneObject* model = Root("JoystickModel");
    SceneObject* spawnerRoot = Root("Prizes");
    SceneObject* view = Root("View");
    BuildView(view->transform());
    Cabinet cabinet = BuildCabinet(cabinetRoot->transform());
    Controls controls = BuildControls(canvas->transform());
    Crane claw = BuildCrane(crane->transform(), cabinet, controls.drop);
    BuildModelJoystick(model->transform(), controls.drop);
    BuildSpawner(spawnerRoot->transform(), cabinet);
    BuildPlayRound(canvas->transform(), claw.engine, cabinet.chute);
    for (SceneObject* root : {view, cabinetRoot, canvas, crane, model, spawnerRoot}) root->SetActive(true);
    DressPlayScene(
        {view->transform(), view->GetComponentInChildren<Camera>(), canvas->transform(), claw.engine, cabinet.chute});
}

}  // namespace

void RegisterPlayScenes() {
    for (int level = 0; level < 8; ++level)
        Templates::Register(PrizeName(level), [level](SceneObject& root) { BuildPrize(root, kPrizes[level]); });
    RegisterPlayRoundTemplates();
    RegisterPlayEffectTemplates();
    SceneManager::Register(kPlaySceneIndex, "PlayScene", BuildPlayScene);
}

}  // namespace scenes
