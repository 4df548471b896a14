#include "physics/tools/PhysicsDemoScenes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVCapsuleCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/collision/GVRayCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/collision/GVTrimeshCollider.h"
#include "physics/collision/GVTrimeshData.h"
#include "physics/collision/GVWheelCollider.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVHinge2.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/GVResetScale.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/IGVUtilsEditor.h"
#include "physics/tools/Buggy1.h"
#include "physics/tools/CapsuleHelper.h"
#include "physics/tools/DrawStuff.h"
#include "physics/tools/FollowBuggy.h"
#include "physics/tools/GVGUI.h"
#include "physics/tools/MouseCameraControl.h"
#include "physics/tools/PhysicsHand.h"
#include "physics/tools/ShowAutodisabled.h"
#include "physics/tools/ShowPhysxSleeping.h"
#include "physics/tools/demo_basket.h"
#include "physics/tools/demo_boxstack.h"
#include "physics/tools/demo_chain.h"
#include "physics/tools/demo_friction.h"

namespace GV {

using engine::Color;
using engine::SceneObject;
using engine::Quaternion;
using engine::Templates;
using engine::Vector3;

namespace {

/// The scene editor as a headless scene build sees it: assets kept in memory for the run.
class MemoryUtilsEditor : public IGVUtilsEditor {
public:
    void DisplayProgressBar(std::string_view, std::string_view, float) override {}
    void ClearProgressBar() override {}

protected:
    std::shared_ptr<void> LoadAssetAtPath(std::string_view path, std::type_index type) override {
        auto it = assets_.find(std::string(path));
        return it != assets_.end() && it->second.type == type ? it->second.object : nullptr;
    }
    void SetDirty(const AssetRef&) override {}
    void CreateAsset(const AssetRef& asset, std::string_view path) override { assets_[std::string(path)] = asset; }

private:
    std::map<std::string, AssetRef> assets_;
};

void Display(SceneObject& go, const std::shared_ptr<engine::Mesh>& mesh, Color color) {
    go.AddComponent<engine::MeshFilter>()->setSharedMesh(mesh);
    auto material = std::make_shared<engine::Material>(go.name());
    material->setColor(color);
    go.AddComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(material));
}

/// A capsule's display, stretched along z by its two blend shapes.
void DisplayCapsule(SceneObject& go, Color color) {
    auto* skin = go.AddComponent<engine::SkinnedMeshRenderer>();
    skin->setSharedMesh(engine::PrimitiveMeshes::CapsuleDisplay());
    auto material = std::make_shared<engine::Material>(go.name());
    material->setColor(color);
    skin->setSharedMaterial(std::move(material));
}

/// Shows the mesh the object's wheel collider builds for itself.
void DisplayWheel(SceneObject& go, Color color) {
    go.AddComponent<engine::MeshFilter>();
    auto material = std::make_shared<engine::Material>(go.name());
    material->setColor(color);
    go.AddComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(material));
}

/// The parts every engine body template shares: a density-1 mass, the body, the scale baker and the sleep colour.
template <class Collider>
Collider* EngineBody(SceneObject& root) {
    root.AddComponent<GVMassBehaviour>();
    auto* collider = root.AddComponent<Collider>();
    root.AddComponent<GVRigidbody>();
    root.AddComponent<GVResetScale>();
    root.AddComponent<ShowAutodisabled>();
    return collider;
}

void BuildGVCapsule(SceneObject& root) {
    root.AddComponent<engine::BoxCollider>()->setSize({1, 1, 2});
    auto* capsule = EngineBody<GVCapsuleCollider>(root);
    engine::Handle<GVSphereCollider>* ends[] = {&capsule->sphereZP, &capsule->sphereZ0, &capsule->sphereZN};
    for (auto* end : ends) {
        SceneObject* part = SceneObject::Create("CapsuleSphere", root.transform());
        part->AddComponent<engine::SphereCollider>();
        *end = part->AddComponent<GVSphereCollider>();
    }
    SceneObject* display = SceneObject::Create("Display", root.transform());
    DisplayCapsule(*display, Color(0.9f, 0.5f, 0.2f, 1));
}

void BuildPhysxCapsule(SceneObject& root) {
    root.AddComponent<engine::CapsuleCollider>();
    root.AddComponent<engine::Rigidbody>();
    SceneObject* display = SceneObject::Create("Display", root.transform());
    DisplayCapsule(*display, Color(0.5f, 0.2f, 0.9f, 1));
    root.AddComponent<CapsuleHelper>();
}

void RegisterTemplates() {
    Templates::Register("GVDemoBox", [](SceneObject& root) {
        Display(root, engine::PrimitiveMeshes::Cube(), Color(0.2f, 0.6f, 1, 1));
        root.AddComponent<engine::BoxCollider>();
        EngineBody<GVBoxCollider>(root);
    });
    Templates::Register("GVDemoSphere", [](SceneObject& root) {
        Display(root, engine::PrimitiveMeshes::Sphere(), Color(0.2f, 0.9f, 0.4f, 1));
        root.AddComponent<engine::SphereCollider>();
        EngineBody<GVSphereCollider>(root);
    });
    Templates::Register("GVDemoCapsule", BuildGVCapsule);
    Templates::Register("GVDemoWheel", [](SceneObject& root) {
        DisplayWheel(root, Color(0.3f, 0.3f, 0.3f, 1));
        root.AddComponent<engine::SphereCollider>();
        EngineBody<GVWheelCollider>(root);
    });
    Templates::Register("PhysxDemoBox", [](SceneObject& root) {
        Display(root, engine::PrimitiveMeshes::Cube(), Color(1, 0.3f, 0.3f, 1));
        root.AddComponent<engine::BoxCollider>();
        root.AddComponent<engine::Rigidbody>();
        root.AddComponent<ShowPhysxSleeping>();
    });
    Templates::Register("PhysxDemoSphere", [](SceneObject& root) {
        Display(root, engine::PrimitiveMeshes::Sphere(), Color(1, 0.6f, 0.6f, 1));
        root.AddComponent<engine::SphereCollider>();
        root.AddComponent<engine::Rigidbody>();
        root.AddComponent<ShowPhysxSleeping>();
    });
    Templates::Register("PhysxDemoCapsule", BuildPhysxCapsule);
}

/// The physics world with its overlay, the layers it expects, and contacts that grip: friction mu, stiff contacts
/// and, where given, rolling friction rho, so that balls come to rest.
GVEngine* World(float mu, float rho = 0) {
    engine::LayerMask::SetLayerName(8, "Static");
    engine::LayerMask::SetLayerName(9, "Dynamic");
    SceneObject* go = SceneObject::Create("GVEngine");
    auto* world = go->AddComponent<GVEngine>();
    world->defaultSurfaceParameters->mu = mu;
    world->defaultSurfaceParameters->soft_cfm = 1e-4f;
    if (rho > 0) {
        world->defaultSurfaceParameters->mode |= GVSurfaceParameters::Rolling;
        world->defaultSurfaceParameters->rho = rho;
    }
    go->AddComponent<GVGUI>();
    // Sunlight from above, behind and to the left of the cameras, so that the faces of a body shade apart.
    SceneObject* sun = SceneObject::Create("Directional Light");
    sun->transform()->setRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<engine::Light>()->lightType = engine::LightType::Directional;
    return world;
}

/// The main camera, a free mouse camera unless told otherwise, and the picking hand that uses it.
engine::Camera* ViewAndHand(const Vector3& position, const Vector3& lookAt, bool mouseCamera = true) {
    SceneObject* go = SceneObject::Create("Main Camera");
    go->setTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    go->transform()->setPosition(position);
    go->transform()->LookAt(lookAt);
    if (mouseCamera)
        go->AddComponent<MouseCameraControl>()->controlType = MouseCameraControl::ControlType::DemoViewerStyle;
    SceneObject* hand = SceneObject::Create("PhysicsHand");
    hand->AddComponent<engine::LineRenderer>();
    hand->AddComponent<GVRayCollider>()->length = 200;
    hand->AddComponent<PhysicsHand>()->force = 5;
    return camera;
}

/// The plane y = height for the engine's bodies (a slab around it is its trigger volume) and a solid slab under
/// it for the built-in ones.
void Ground(float height) {
    SceneObject* ground = SceneObject::Create("Ground");
    ground->transform()->setPosition({0, height, 0});
    ground->AddComponent<engine::BoxCollider>()->setSize({200, 1, 200});
    ground->AddComponent<GVPlaneCollider>();
    SceneObject* floor = SceneObject::Create("PhysxGround");
    floor->transform()->setPosition({0, height - 0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->setSize({200, 1, 200});
    // Seen on an object of its own, which no collider or body reads.
    SceneObject* look = SceneObject::Create("GroundDisplay");
    look->transform()->setPosition({0, height - 0.5f, 0});
    Display(*look, engine::PrimitiveMeshes::Cube({200, 1, 200}), Color(0.55f, 0.55f, 0.5f, 1));
}

/// A demo object built inactive, so that its settings are made before it wakes.
template <class T>
T* Demo(const char* name, const std::function<void(T&)>& settings) {
    SceneObject* go = SceneObject::Create(name);
    go->SetActive(false);
    T* demo = go->AddComponent<T>();
    settings(*demo);
    go->SetActive(true);
    return demo;
}

void BasketScene() {
    World(1, 0.01f);
    ViewAndHand({0, 9, -12}, {0, 2, 0});
    Ground(-0.1f);
    MemoryUtilsEditor editor;
    std::shared_ptr<GVMesh> mesh = DrawStuff::CreateBasketGeom(editor);
    auto data = std::make_shared<GVTrimeshData>();
    data->mesh = mesh;
    data->CreateFromMesh(editor);
    SceneObject* basket = SceneObject::Create("Basket");
    basket->AddComponent<engine::MeshCollider>()->setSharedMesh(mesh);
    basket->AddComponent<GVTrimeshCollider>()->data = data;
    Display(*basket, mesh, Color(0.8f, 0.8f, 0.7f, 1));
    Demo<demo_basket>("demo_basket", [](demo_basket& d) {
        d.boxPrefab = Templates::Get("GVDemoBox");
        d.spherePrefab = Templates::Get("GVDemoSphere");
        d.physxBoxPrefab = Templates::Get("PhysxDemoBox");
        d.physxSpherePrefab = Templates::Get("PhysxDemoSphere");
    });
}

void BoxStackScene() {
    World(1, 0.01f);
    ViewAndHand({0, 4, -8}, {0, 1, 0});
    Ground(0);
    Demo<demo_boxstack>("demo_boxstack", [](demo_boxstack& d) {
        d.boxPrefab = Templates::Get("GVDemoBox");
        d.physxBoxPrefab = Templates::Get("PhysxDemoBox");
        d.spherePrefab = Templates::Get("GVDemoSphere");
        d.physxSpherePrefab = Templates::Get("PhysxDemoSphere");
        d.capsulePrefab = Templates::Get("GVDemoCapsule");
        d.physxCapsulePrefab = Templates::Get("PhysxDemoCapsule");
        d.wheelPrefab = Templates::Get("GVDemoWheel");
        SceneObject* spawn = SceneObject::Create("spawnPoint", d.transform());
        spawn->transform()->setPosition({0, 2, 0});
        d.spawnPoint = spawn;
    });
}

void ChainScene() {
    // The end force swings between -0.5 and 2.5: under a gravity of 0.5 a sphere of mass 1 weighs 0.5, so the force
    // lifts the last few spheres and lets them fall again, where under the default gravity the chain lies still.
    World(1, 0.01f)->Gravity = {0, -0.5f, 0};
    ViewAndHand({1, 2, -4}, {1, 1, 1});
    Ground(0);
    Demo<demo_chain>("demo_chain", [](demo_chain& d) { d.spherePrefab = Templates::Get("GVDemoSphere"); });
}

void FrictionScene() {
    // Each point's friction at most mu times its own normal force, so that the grid shows friction against mass
    // and pushing force: the cube (i, j) weighs (j + 1) 0.2 under the demo's gravity of 0.5 and is pushed with
    // (i + 1) 0.05, so it slides where i > j and holds where i < j.
    World(0.5f)->defaultSurfaceParameters->mode |= GVSurfaceParameters::Approx1_1 | GVSurfaceParameters::Approx1_2;
    ViewAndHand({2, 5, -4}, {2, 0, 2});
    Ground(0);
    Demo<demo_friction>("demo_friction", [](demo_friction& d) { d.cubePrefab = Templates::Get("GVDemoBox"); });
}

void TotalMass(SceneObject* go, float mass) {
    auto* mb = go->AddComponent<GVMassBehaviour>();
    mb->computeMode = GVMassBehaviour::ComputeMode::ValueIsFinalMass;
    mb->value = mass;
}

void BuggyScene() {
    World(5);
    // The arrows drive the buggy: its camera only follows it.
    ViewAndHand({0, 3, -6}, {0, 0, 0}, false);
    Ground(0);
    const float r = 0.2f, s = 0.1f;
    SceneObject* root = SceneObject::Create("Buggy");
    root->SetActive(false);
    SceneObject* chassis = SceneObject::Create("Chassis", root->transform());
    chassis->transform()->setPosition({0, r + s, 0});
    chassis->AddComponent<engine::BoxCollider>()->setSize({1, 0.2f, 2});
    Display(*chassis, engine::PrimitiveMeshes::Cube({1, 0.2f, 2}), Color(0.9f, 0.8f, 0.1f, 1));
    TotalMass(chassis, 2);
    chassis->AddComponent<GVBoxCollider>();
    auto* chassisBody = chassis->AddComponent<GVRigidbody>();
    chassisBody->autoDisable.enabled = false;
    auto* buggy = root->AddComponent<Buggy1>();
    buggy->chassis = chassisBody;
    buggy->spring = 200;
    buggy->damping = 10;
    for (float z : {0.8f, -0.8f}) {
        for (float x : {-0.7f, 0.7f}) {
            const std::string where = std::string(z > 0 ? "Front" : "Rear") + (x < 0 ? "Left" : "Right");
            SceneObject* wheel = SceneObject::Create("Wheel" + where, root->transform());
            // The axle, the wheel's own z, lies along the joint's right.
            wheel->transform()->SetPositionAndRotation({x, r + s, z}, Quaternion::LookRotation(Vector3::right));
            DisplayWheel(*wheel, Color(0.2f, 0.2f, 0.2f, 1));
            wheel->AddComponent<engine::SphereCollider>();
            TotalMass(wheel, 0.25f);
            auto* collider = wheel->AddComponent<GVWheelCollider>();
            collider->r = r;
            collider->s = s;
            auto* wheelBody = wheel->AddComponent<GVRigidbody>();
            wheelBody->autoDisable.enabled = false;
            SceneObject* suspension = SceneObject::Create("Suspension" + where, root->transform());
            suspension->transform()->setPosition({x, r + s, z});
            auto* joint = suspension->AddComponent<GVHinge2>();
            joint->body0 = chassisBody;
            joint->body1 = wheelBody;
            if (z > 0) {
                buggy->steeringWheels.emplace_back(joint);
            } else {
                joint->limot0.lostop = joint->limot0.histop = 0;
                buggy->drivingWheels.emplace_back(joint);
            }
        }
    }
    SceneObject* top = SceneObject::Create("Top Camera");
    top->transform()->setPosition({0, 15, 0});
    top->transform()->LookAt(Vector3::zero, Vector3::forward);
    auto* topCamera = top->AddComponent<engine::Camera>();
    engine::Camera* main = engine::Camera::main();
    main->sceneObject()->AddComponent<FollowBuggy>()->buggy = chassis->transform();
    buggy->cameras = {main, topCamera};
    root->SetActive(true);
}

}  // namespace

void RegisterPhysicsDemoScenes() {
    RegisterTemplates();
    const std::pair<const char*, void (*)()> scenes[] = {
        {"basket", BasketScene}, {"boxstack", BoxStackScene}, {"chain", ChainScene},
        {"friction", FrictionScene}, {"buggy", BuggyScene},
    };
    int index = kFirstPhysicsDemoScene;
    for (const auto& [name, build] : scenes) engine::SceneManager::Register(index++, name, build);
}

}  // namespace GV
