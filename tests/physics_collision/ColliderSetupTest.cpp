/*
 * Checks what the engine colliders take over from the platform shapes beside them when the world
 * initialises. The objects are built and configured first; one call on the world then bakes
 * scales, reads sizes, computes masses and turns the platform shapes into triggers. Values set
 * after a collider was added still count, as long as they are in place before that call. The
 * expectations therefore come after it, apart from the one on the capsule's hidden display.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVCapsuleCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/collision/GVRayCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/GVResetScale.h"
#include "physics/dynamics/GVRigidbody.h"

using engine::SceneObject;
using engine::Vector3;
using namespace GV;
using Mode = GVMassBehaviour::ComputeMode;

namespace {

class ColliderSetupTest : public ::testing::Test {
protected:
    GVEngine* world = nullptr;

    void SetUp() override {
        // The reset has to come first, so that the time step and the world set up below belong to
        // the fresh runtime.
        engine::Runtime::Reset();
        engine::Time::setFixedDeltaTime(0.02f);
        world = SceneObject::Create("World")->AddComponent<GVEngine>();
    }
    void TearDown() override { engine::Runtime::Reset(); }

    /// An object with a platform shape and the engine collider on it, as a scene would author it.
    template <class Shape, class T>
    T* Make(const char* name, Vector3 position = {}) {
        auto* go = SceneObject::Create(name);
        go->transform()->setPosition(position);
        // The platform shape goes on before the collider, so it is already there when the collider
        // is added.
        go->AddComponent<Shape>();
        return go->AddComponent<T>();
    }
};

TEST_F(ColliderSetupTest, PrimitivesTakeTheirSizeAndMassFromThePlatformShape) {
    auto* box = Make<engine::BoxCollider, GVBoxCollider>("Box");
    box->GetComponent<engine::BoxCollider>()->setSize({1, 2, 3});
    auto* boxMass = box->sceneObject()->AddComponent<GVMassBehaviour>();
    // Without another compute mode the value is a density: the volume 1 * 2 * 3 = 6 times 2 gives
    // the mass 12 expected below. ValueIsFinalMass takes the value as it stands, and DoNotCompute
    // leaves the mass at 0.
    boxMass->value = 2;  // density
    auto* sphere = Make<engine::SphereCollider, GVSphereCollider>("Sphere");
    sphere->GetComponent<engine::SphereCollider>()->setRadius(0.25f);
    auto* sphereMass = sphere->sceneObject()->AddComponent<GVMassBehaviour>();
    sphereMass->computeMode = Mode::ValueIsFinalMass;
    sphereMass->value = 3;
    auto* fixedMass =
        Make<engine::BoxCollider, GVBoxCollider>("Untouched")->sceneObject()->AddComponent<GVMassBehaviour>();
    fixedMass->computeMode = Mode::DoNotCompute;
    world->ResetTransformsAndInitColliders();

    EXPECT_EQ(Vector3(1, 2, 3), box->size);
    EXPECT_FLOAT_EQ(12.0f, boxMass->mass.mass);
    EXPECT_FLOAT_EQ(0.25f, sphere->radius);
    EXPECT_FLOAT_EQ(3.0f, sphereMass->mass.mass);
    EXPECT_FLOAT_EQ(0.0f, fixedMass->mass.mass);
    EXPECT_TRUE(box->GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_TRUE(sphere->GetComponent<engine::SphereCollider>()->isTrigger());
}

TEST_F(ColliderSetupTest, ThePlatformOnlyDetectsOverlaps) {
    auto* box = Make<engine::BoxCollider, GVBoxCollider>("Box");
    // This body must become kinematic, so that the platform does not move an object whose motion
    // the engine computes.
    auto* platformBody = box->sceneObject()->AddComponent<engine::Rigidbody>();
    auto* meshObject = SceneObject::Create("Mesh");
    auto* mesh = meshObject->AddComponent<engine::MeshCollider>();
    meshObject->AddComponent<GVPlaneCollider>();
    world->ResetTransformsAndInitColliders();
    EXPECT_TRUE(platformBody->isKinematic());
    EXPECT_FALSE(mesh->isTrigger()) << "only box, sphere and capsule shapes become triggers";
}

TEST_F(ColliderSetupTest, ACapsuleSizesItsThreeSpheres) {
    auto* go = SceneObject::Create("Capsule");
    // The box sets the capsule's measures: half of its width 1 is the radius 0.5, and its z size 3
    // less a radius at each end leaves the length 2.
    go->AddComponent<engine::BoxCollider>()->setSize({1, 1, 3});
    GVSphereCollider* spheres[3];
    for (auto*& s : spheres) {
        auto* child = SceneObject::Create("Sphere", go->transform());
        child->AddComponent<engine::SphereCollider>();
        s = child->AddComponent<GVSphereCollider>();
    }
    auto* display = SceneObject::Create("Display", go->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    display->setSharedMesh(engine::PrimitiveMeshes::CapsuleDisplay());
    auto* mb = go->AddComponent<GVMassBehaviour>();
    mb->computeMode = Mode::ValueIsFinalMass;
    mb->value = 5;
    auto* capsule = go->AddComponent<GVCapsuleCollider>();
    // The capsule places and sizes the spheres it is given here, so the three references must be
    // set before the world initialises.
    capsule->sphereZP = spheres[0];
    capsule->sphereZ0 = spheres[1];
    capsule->sphereZN = spheres[2];
    // Adding the capsule was enough to hide the display, which already hung below the object at
    // that point.
    EXPECT_FALSE(display->enabled()) << "hidden until the capsule has its size";
    world->ResetTransformsAndInitColliders();

    EXPECT_TRUE(display->enabled());
    EXPECT_FLOAT_EQ(0.5f, capsule->radius);
    EXPECT_FLOAT_EQ(2.0f, capsule->length);
    // The sphere centres lie at plus and minus length / 2 with one in the middle, in the order in
    // which the references were assigned.
    const float z[] = {1, 0, -1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Vector3(0, 0, z[i]), spheres[i]->transform()->localPosition());
        EXPECT_FLOAT_EQ(0.5f, spheres[i]->radius);
        // The platform sphere must follow the engine sphere, or overlaps would be detected at the
        // wrong size.
        EXPECT_FLOAT_EQ(0.5f, spheres[i]->GetComponent<engine::SphereCollider>()->radius());
    }
    EXPECT_EQ(Vector3(1, 1, 1), display->transform()->localScale());
    // The display's halves move apart by length / 2 each: it is as long as the capsule, not a ball.
    EXPECT_FLOAT_EQ(1.0f, display->GetBlendShapeWeight(0));
    EXPECT_FLOAT_EQ(1.0f, display->GetBlendShapeWeight(1));
    const engine::Mesh* shown = display->BakedMesh();
    ASSERT_NE(nullptr, shown);
    // Length 2 plus a radius of 0.5 at each end gives 3, while the width stays 1 because the
    // halves move along z only.
    EXPECT_NEAR(3.0f, shown->bounds().size().z, 1e-5f);
    EXPECT_NEAR(1.0f, shown->bounds().size().x, 1e-5f);
    EXPECT_FLOAT_EQ(5.0f, mb->mass.mass);
    EXPECT_FALSE(capsule->CanHandleCollision(spheres[0]));
}

TEST_F(ColliderSetupTest, TheScaleResetterBakesCapsulesAndRays) {
    auto* capsuleObject = SceneObject::Create("Capsule");
    capsuleObject->AddComponent<engine::BoxCollider>();
    // The box keeps its default size of 1 on each side, so baking this scale turns it into (1, 1,
    // 3), the same measures as in the capsule test above.
    capsuleObject->transform()->setLocalScale({1, 1, 3});
    capsuleObject->AddComponent<GVResetScale>();
    auto* capsule = capsuleObject->AddComponent<GVCapsuleCollider>();

    auto* rayObject = SceneObject::Create("Ray");
    rayObject->transform()->setLocalScale({2, 2, 0.5f});
    rayObject->AddComponent<GVResetScale>();
    auto* line = rayObject->AddComponent<engine::LineRenderer>();
    auto* ray = rayObject->AddComponent<GVRayCollider>();
    // The ray's length runs along z, so the z scale 0.5 shortens it from 4 to 2 and the x and y
    // scales have no effect on it.
    ray->length = 4;

    auto* sphereObject = SceneObject::Create("Sphere");
    sphereObject->transform()->setLocalScale({2, 2, 4});
    auto* platformSphere = sphereObject->AddComponent<engine::SphereCollider>();
    sphereObject->AddComponent<GVResetScale>();
    sphereObject->AddComponent<GVSphereCollider>();
    world->ResetTransformsAndInitColliders();

    EXPECT_EQ(Vector3(1, 1, 3), capsuleObject->GetComponent<engine::BoxCollider>()->size());
    // The scale must return to one after baking, or it would apply a second time to the size that
    // already contains it.
    EXPECT_EQ(Vector3::one, capsuleObject->transform()->localScale());
    EXPECT_FLOAT_EQ(0.5f, capsule->radius);
    EXPECT_FLOAT_EQ(2.0f, capsule->length);
    EXPECT_FLOAT_EQ(2.0f, ray->length);
    EXPECT_FALSE(line->useWorldSpace);
    // The line is drawn in local space, so its end point is the baked length along z whatever the
    // object's pose.
    EXPECT_EQ(Vector3(0, 0, 2), line->GetPosition(1));
    // The default radius 0.5 times the z scale 4 gives 2; the x scale would have given 1.
    EXPECT_FLOAT_EQ(2.0f, platformSphere->radius()) << "the z component rules";
}

}  // namespace
