/*
 * Spawns randomly shaped bodies by key, with Shift choosing the built-in physics over the world's
 * own. CreateInstance draws size, place and rotation for each part, and the shape helpers then
 * reshape that random scale to suit a sphere or capsule. Compounds are assembled from finished
 * parts whose own bodies are removed before one shared body is added. Parenting under the demo
 * object is what lets Delete find the results.
 */
#include "physics/tools/demo_boxstack.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "physics/collision/GVWheelCollider.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/tools/CapsuleHelper.h"
#include "physics/tools/DemoKeys.h"
#include "physics/tools/HelpBar.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(demo_boxstack);

using engine::SceneObject;
using engine::Input;
using engine::KeyCode;
using engine::Random;
using engine::Vector3;

namespace {

std::string Named(const char* word, int counter) { return word + std::to_string(counter); }

// Accepts null, so a spawn that failed for want of a template can be passed straight in. Call it
// once the shape has its final size, since the mass follows from the colliders' volume.
void SetDensity(SceneObject* go) {
    if (auto* body = go ? go->GetComponent<engine::Rigidbody>() : nullptr) body->SetDensity(1);
}

/// Takes the object's own body away at once and hangs it under `compound`, keeping its world pose.
template <class Body>
void JoinCompound(SceneObject* part, SceneObject* compound) {
    if (!part) return;
    // A deferred removal would leave the part's body alive when the compound receives its own
    // later in the same frame.
    if (auto* body = part->GetComponent<Body>()) engine::Object::DestroyImmediate(body);
    part->transform()->SetParent(compound->transform(), true);
}

}  // namespace

SceneObject* demo_boxstack::CreateInstance(SceneObject* prefab, const std::string& name) {
    // Leaves before any random draw, so a missing template does not advance the random sequence.
    if (!DemoKeys::HasTemplate(prefab, name)) return nullptr;
    SceneObject* go = engine::Object::Instantiate(prefab);
    go->setName(name);
    // Each draw gets its own local because C++ does not fix the order in which function arguments
    // are evaluated. A draw of 0.4 gives an edge of 0.1 + 0.5 * 0.4 = 0.3.
    const float a = Random::value(), b = Random::value(), c = Random::value();
    go->transform()->setLocalScale({0.1f + 0.5f * a, 0.1f + 0.5f * b, 0.1f + 0.5f * c});
    const Vector3 centre = spawnPoint ? spawnPoint->transform()->position() : transform()->position();
    const float x = Random::Range(-randomPos, randomPos);
    // Height is drawn from zero upwards, so nothing spawns below the centre, while x and z spread
    // to both sides.
    const float y = Random::Range(0.0f, randomPos);
    const float z = Random::Range(-randomPos, randomPos);
    go->transform()->SetPositionAndRotation(centre + Vector3(x, y, z), Random::rotationUniform());
    go->transform()->SetParent(transform(), true);
    return go;
}

// Moves the random scale into the collider's own dimensions. A scale with x 0.4 and z 0.2 gives
// radius 0.2 and height 0.5, caps included.
SceneObject* demo_boxstack::PhysxCapsule(const std::string& name) {
    SceneObject* go = CreateInstance(physxCapsulePrefab, name);
    if (!go) return nullptr;
    const Vector3 s = go->transform()->localScale();
    if (auto* capsule = go->GetComponent<engine::CapsuleCollider>()) {
        capsule->setRadius(s.x / 2);
        capsule->setHeight(s.x + s.z / 2);
    }
    // Reset to one, or the scale would be applied on top of the radius and height just set.
    go->transform()->setLocalScale(Vector3::one);
    if (auto* helper = go->GetComponent<CapsuleHelper>()) helper->UpdateSize();
    return go;
}

SceneObject* demo_boxstack::PhysxSphere(const std::string& name) {
    SceneObject* go = CreateInstance(physxSpherePrefab, name);
    if (go) {
        // The x draw serves all three axes: 0.4, 0.2, 0.6 becomes 0.4 throughout. The other two
        // are still drawn, so each spawn uses up the same number of random values.
        const float sx = go->transform()->localScale().x;
        go->transform()->setLocalScale({sx, sx, sx});
    }
    return go;
}

SceneObject* demo_boxstack::GVSphere(const std::string& name) {
    SceneObject* go = CreateInstance(spherePrefab, name);
    if (go) {
        const float sx = go->transform()->localScale().x;
        go->transform()->setLocalScale({sx, sx, sx});
    }
    return go;
}

SceneObject* demo_boxstack::GVCapsule(const std::string& name) {
    SceneObject* go = CreateInstance(capsulePrefab, name);
    if (go) {
        const Vector3 s = go->transform()->localScale();
        // Here the size stays in the scale: x 0.4 and z 0.2 give (0.4, 0.4, 0.5), the same overall
        // length as the built-in capsule gets.
        go->transform()->setLocalScale({s.x, s.x, s.x + s.z / 2});
    }
    return go;
}

SceneObject* demo_boxstack::NewCompound(const std::string& name) {
    SceneObject* compound = SceneObject::Create(name, transform());
    compound->transform()->SetPositionAndRotation(Vector3::zero, engine::Quaternion::identity);
    return compound;
}

// Several keys down in one frame each spawn, in this order.
void demo_boxstack::SpawnPhysx() {
    if (Input::GetKeyDown(KeyCode::B)) {
        SetDensity(CreateInstance(physxBoxPrefab, Named("PhysxBox ", numPhysxBodies)));
        ++numPhysxBodies;
    }
    if (Input::GetKeyDown(KeyCode::C)) {
        SetDensity(PhysxCapsule(Named("Capsule ", numBodies)));
        ++numPhysxBodies;
    }
    if (Input::GetKeyDown(KeyCode::S)) {
        SetDensity(PhysxSphere(Named("PhysxSphere ", numBodies)));
        ++numPhysxBodies;
    }
    if (Input::GetKeyDown(KeyCode::X)) {
        SceneObject* compound = NewCompound(Named("PhysxCompound ", numBodies));
        JoinCompound<engine::Rigidbody>(PhysxSphere(Named("PhysxSphere ", numBodies)), compound);
        JoinCompound<engine::Rigidbody>(PhysxCapsule(Named("Capsule ", numBodies)), compound);
        JoinCompound<engine::Rigidbody>(CreateInstance(physxBoxPrefab, Named("PhysxBox ", numBodies)), compound);
        // Added last, so that the density is spread over the colliders of all the parts already
        // joined. A part without a template is simply left out.
        compound->AddComponent<engine::Rigidbody>()->SetDensity(1);
        ++numPhysxBodies;
    }
}

void demo_boxstack::SpawnGV() {
    if (Input::GetKeyDown(KeyCode::B)) {
        CreateInstance(boxPrefab, Named("Box ", numBodies));
        ++numBodies;
    }
    if (Input::GetKeyDown(KeyCode::S)) {
        GVSphere(Named("Sphere ", numBodies));
        ++numBodies;
    }
    if (Input::GetKeyDown(KeyCode::C)) {
        GVCapsule(Named("Capsule ", numBodies));
        ++numBodies;
    }
    if (Input::GetKeyDown(KeyCode::X)) {
        SceneObject* compound = NewCompound(Named("Compound ", numBodies));
        JoinCompound<GVRigidbody>(GVSphere(Named("Sphere ", numBodies)), compound);
        JoinCompound<GVRigidbody>(GVCapsule(Named("Capsule ", numBodies)), compound);
        JoinCompound<GVRigidbody>(CreateInstance(boxPrefab, Named("Box ", numBodies)), compound);
        // The new body gathers the three parts' colliders.
        compound->AddComponent<GVRigidbody>();
        ++numBodies;
    }
    if (Input::GetKeyDown(KeyCode::W)) {
        if (SceneObject* go = CreateInstance(wheelPrefab, Named("Wheel ", numBodies))) {
            // Two of the draws become wheel dimensions: x 0.5 and y 0.4 give r = 0.5 and s = 0.12.
            // The scale then returns to one so that it does not count twice.
            const Vector3 s = go->transform()->localScale();
            if (auto* wheel = go->GetComponent<GVWheelCollider>()) {
                wheel->r = s.x;
                wheel->s = 0.3f * s.y;
            }
            go->transform()->setLocalScale(Vector3::one);
        }
        ++numBodies;
    }
}

void demo_boxstack::OnFrame() {
    if (DemoKeys::ShiftHeld())
        SpawnPhysx();
    else
        SpawnGV();
    if (Input::GetKeyDown(KeyCode::Delete)) {
        // The spawn point is a child as well and must survive, or later spawns would fall back to
        // the demo object's own position.
        for (engine::Transform* child : transform()->children())
            if (child->sceneObject() != spawnPoint.get()) engine::Object::Destroy(child->sceneObject());
        numBodies = numPhysxBodies = 0;
    }
}

void demo_boxstack::OnGuiPass() {
    HelpBar::Draw(
        "B for box, S for sphere, C for capsule, X for compound object, SHIFT + B for Physx box, SHIFT + S for Physx "
        "sphere, SHIFT + X for Physx compound object");
}

}  // namespace GV
