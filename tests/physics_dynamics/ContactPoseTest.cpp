// The pose of pooled contact objects while the world draws its contacts: at the contact point, turned so that the
// forward axis is the normal, exactly as setting the world pose with a look rotation would place it, also under a
// moved parent.
#include "WorldFixture.h"
#include "engine/math/Quaternion.h"
#include "physics/dynamics/GVContact.h"

namespace gvtest {
namespace {

using engine::Quaternion;
using engine::Vector3;

/// Handles balls with fixed points: two sharing a normal, then one with another normal.
class ThreePointGround : public GV::GVCollider {
    ENGINE_COMPONENT(ThreePointGround, GV::GVCollider)
public:
    bool CanHandleCollision(GV::GVCollider* other) override { return dynamic_cast<TestBall*>(other) != nullptr; }
    int Collide(GV::GVCollider*, std::vector<GV::GVContactGeom>& contactGeoms) override {
        contactGeoms.push_back({{1, 0, 2}, {0, -1, 0}, 0.1f, 0, 0});
        contactGeoms.push_back({{-1, 0, 2}, {0, -1, 0}, 0.1f, 0, 0});
        contactGeoms.push_back({{0, 0.5f, 3}, Vector3{0.6f, -0.8f, 0}, 0.1f, 0, 0});
        return 3;
    }
};

void ExpectSameBits(const Vector3& a, const Vector3& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

void ExpectSameBits(const Quaternion& a, const Quaternion& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.w, b.w);
}

class ContactPoseTest : public WorldTest {
protected:
    GV::GVEngine* world = nullptr;
    ThreePointGround* ground = nullptr;
    GV::GVRigidbody* ball = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        world = MakeWorld();
        world->drawPhysics = true;
        world->transform()->SetPositionAndRotation({3, -2, 5}, Quaternion::Euler(10, 70, -30));
        ground = engine::SceneObject::Create("Ground")->AddComponent<ThreePointGround>();
        ball = MakeBall("Ball", {0, 0.4f, 0});
        Frames(1);
    }
    /// Where SetPositionAndRotation puts an object of the contact's parent for a point.
    static void ExpectPose(const GV::GVContact* contact, const GV::GVContactGeom& geom) {
        auto* reference = engine::SceneObject::Create("Reference", contact->transform()->parent());
        reference->transform()->SetPositionAndRotation(geom.pos, Quaternion::LookRotation(geom.normal));
        ExpectSameBits(contact->transform()->localPosition(), reference->transform()->localPosition());
        ExpectSameBits(contact->transform()->localRotation(), reference->transform()->localRotation());
        engine::Object::DestroyImmediate(reference);
    }
};

TEST_F(ContactPoseTest, EveryPointPlacesItsContactAsAWorldPoseWithALookRotation) {
    ball->GetComponent<TestBall>()->registerCollision(ground->sceneObject());
    ASSERT_EQ(world->currentContact, 3);
    ASSERT_EQ(world->collisions.size(), 1u);
    const auto& geoms = world->collisions[0]->contactGeoms;
    for (int i = 0; i < 3; ++i) ExpectPose(world->contactsPool[i].get(), geoms[i]);
}

TEST_F(ContactPoseTest, AHandlerThatMovesTheParentTurnsTheNextPointsWithIt) {
    // Each point's handler checks its own contact, then turns the contacts' parent, so no point may reuse the
    // turn computed for the one before.
    int handled = 0;
    ground->contactSetup += [&handled](GV::GVCollider*, GV::GVContact* contact) {
        ExpectPose(contact, contact->contactGeom);
        contact->transform()->parent()->Rotate(Vector3{0, 1, 0}, 25.0f, engine::Space::World);
        ++handled;
    };
    ball->GetComponent<TestBall>()->registerCollision(ground->sceneObject());
    EXPECT_EQ(handled, 3);
}

}  // namespace
}  // namespace gvtest
