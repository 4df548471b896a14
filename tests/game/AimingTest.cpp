/*
 * Checks the two aiming pointers, the ray line and the laser spot, against prizes made of a box
 * collider and a GifSet. The fixtures put the pointers and colliders at round positions, so each
 * expected hit point can be worked out from a box's centre and half its size. Each test then runs
 * frames and reads what the pointer wrote: its line's end points, its own position and the GifSet
 * it holds in TDS. A held prize shows it is highlighted through reducetime, which is topped up
 * while aimed at and fades afterwards.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/GifSet.h"
#include "game/LaserPlane.h"
#include "game/RayLine.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class AimingTest : public GameTest {
protected:
    /// A prize box of size 1 at `center`, under `parent` when given, its collider on a child when `nested`.
    GifSet* PrizeAt(Vector3 center, Transform* parent = nullptr, bool nested = false) {
        // The position is set after parenting and in world space, so `center` means the same place
        // with or without a parent.
        SceneObject* go = parent ? SceneObject::Create("Bear", parent) : SceneObject::Create("Bear");
        go->transform()->setPosition(center);
        auto* gif = go->AddComponent<GifSet>();
        // When nested, the collider's object has no GifSet of its own, so a pointer must search
        // upwards from what it hit to find the prize.
        SceneObject* shape = nested ? SceneObject::Create("Body", go->transform()) : go;
        // The layer goes on the object that carries the collider, because that is the one a ray
        // meets.
        shape->setLayer(8);
        shape->AddComponent<BoxCollider>();
        return gif;
    }
    // An obstacle without a GifSet. It goes on layer 0 unless told otherwise, which the ray line
    // ignores.
    static void Box(const char* name, Vector3 center, Vector3 size, int layer = 0, Transform* parent = nullptr) {
        SceneObject* go = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name);
        go->transform()->setPosition(center);
        go->setLayer(layer);
        go->AddComponent<BoxCollider>()->setSize(size);
    }
};

TEST_F(AimingTest, RayLineHighlightsThePrizeItPointsAt) {
    SceneObject* pointer = SceneObject::Create("Pointer");
    // Kept inactive until LR is set, so the component never becomes active without its line.
    pointer->SetActive(false);
    auto* rayLine = pointer->AddComponent<RayLine>();
    auto* line = pointer->AddComponent<LineRenderer>();
    rayLine->LR = line;
    pointer->SetActive(true);

    Frames(1);
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 20)) << "nothing on layer 8: 20 units";
    // Its near face is at 3 - 0.1 = 2.9, so a ray that saw it would stop well before the prize.
    Box("Wall", Vector3(0, 0, 3), Vector3(4, 4, 0.2f));  // layer 0: not seen
    SceneObject* pool = SceneObject::Create("PoolManager");
    GifSet* prize = PrizeAt(Vector3(0, 0, 6), pool->transform(), true);
    Frames(1);
    EXPECT_EQ(rayLine->TDS.get(), prize) << "found on an ancestor of the hit object";
    // The prize is centred at 6 and is 1 deep, so its near face is at 6 - 0.5 = 5.5.
    EXPECT_NEAR(line->GetPosition(1).z, 5.5f, 1e-3f);
    Runtime::RunFor(1.0f);
    EXPECT_FLOAT_EQ(prize->reducetime(), 1.5f - 3.0f / 60.0f) << "kept at 1.5 every frame, less this frame's fade";

    // A yaw of 90 turns forward from +z to +x, so the unobstructed end point becomes (20, 0, 0).
    pointer->transform()->setEulerAngles(Vector3(0, 90, 0));
    // The fade runs at 3 per second: from 1.45, 0.55 s takes off 1.65 and leaves about -0.2.
    Runtime::RunFor(0.55f);
    EXPECT_LT(prize->reducetime(), 0.0f) << "faded out 0.5 s after looking away";
    EXPECT_EQ(line->GetPosition(1), Vector3(20, 0, 0));
}

// Builds a small crane: the head at height 3 under a root at the origin, the casting point half a
// unit below it, and the spot wired to both and to a line on an object of its own. Tests move the
// head and run frames, and the casting point follows as its child.
class LaserPlaneTest : public AimingTest {
protected:
    void SetUp() override {
        AimingTest::SetUp();
        crane = SceneObject::Create("Crane");
        head = SceneObject::Create("Head", crane->transform());
        head->transform()->setPosition(Vector3(0, 3, 0));
        Transform* cast = SceneObject::Create("CastingPoint", head->transform())->transform();
        // Local to the head, so the casting point starts at world height 3 - 0.5 = 2.5, the height
        // expected while nothing is hit.
        cast->setLocalPosition(Vector3(0, -0.5f, 0));
        origin = SceneObject::Create("Origin", head->transform())->transform();
        SceneObject* spotGo = SceneObject::Create("Spot", head->transform());
        // The renderer, the line and both points must be in place before the spot is activated, so
        // it stays inactive until the end of the set-up.
        spotGo->SetActive(false);
        spot = spotGo->AddComponent<LaserPlane>();
        auto* renderer = spotGo->AddComponent<MeshRenderer>();
        // Starts disabled so that the first test can show that the spot turns it on itself.
        renderer->setEnabled(false);
        renderer->setSharedMaterial(std::make_shared<Material>("Spot"));
        renderer->sharedMaterial()->setColor(Color::red);
        line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
        spot->LR = line;
        spot->orginpoint = origin;
        spot->castingPoint = cast;
        spotGo->SetActive(true);
    }
    Vector3 SpotPosition() const { return spot->transform()->position(); }

    SceneObject* crane = nullptr;
    SceneObject* head = nullptr;
    Transform* origin = nullptr;
    LaserPlane* spot = nullptr;
    LineRenderer* line = nullptr;
};

TEST_F(LaserPlaneTest, SpotHangsUnderTheRootAndStaysAtTheCastingPointWithoutAHit) {
    Frames(1);
    // The spot was created under the head. It moves itself to the root, while the casting point
    // must stay on the head to follow it.
    EXPECT_EQ(spot->transform()->parent(), crane->transform());
    EXPECT_EQ(spot->castingPoint->parent(), head->transform());
    EXPECT_TRUE(spot->GetComponent<Renderer>()->enabled());
    EXPECT_EQ(spot->ccopy, Color::red);
    EXPECT_EQ(SpotPosition(), Vector3(0, 2.5f, 0));
    EXPECT_EQ(line->GetPosition(1), Vector3(0, -10, 0)) << "no hit yet";
    EXPECT_EQ(line->GetPosition(0), Vector3(0, 3, 0));

    Box("Shelf", Vector3(0, 0.5f, 0), Vector3(2, 0.2f, 2));                    // above -buffer: never a surface
    // It lies straight below the casting point, top at -0.9, and would catch the spot if the
    // crane's own colliders were not passed over.
    Box("Arm", Vector3(0, -1, 0), Vector3(2, 0.2f, 2), 0, head->transform());  // the crane's own
    Frames(1);
    EXPECT_EQ(SpotPosition(), Vector3(0, 2.5f, 0));
    EXPECT_EQ(line->GetPosition(1), Vector3::zero) << "a hit above -buffer drops the line's offset";
}

TEST_F(LaserPlaneTest, SpotLiesOnTheTopOfThePileAndHighlightsPooledPrizes) {
    Box("Floor", Vector3(0, -3, 0), Vector3(6, 1, 6));  // top at -2.5
    SceneObject* pool = SceneObject::Create("PoolManager");
    GifSet* top = PrizeAt(Vector3(0, -1.5f, 0), pool->transform());  // top at -1
    // Off centre but still over the prize, which reaches 0.5 to each side, so x and z show that
    // the spot follows the casting point and not the prize's centre.
    head->transform()->setPosition(Vector3(0.2f, 3, 0.1f));
    Frames(2);
    Vector3 p = SpotPosition();
    // The spot floats 0.001 above the surface: the prize's top at -1 gives -0.999.
    EXPECT_NEAR(p.y, -1.0f + 0.001f, 1e-4f) << "on the nearest surface under the casting point";
    EXPECT_NEAR(p.x, 0.2f, 1e-5f);
    EXPECT_NEAR(p.z, 0.1f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(spot->transform()->forward(), Vector3::up), 1.0f, 1e-4f) << "turned to the normal";
    EXPECT_EQ(spot->TDS.get(), top);
    EXPECT_GT(top->reducetime(), 1.4f);
    EXPECT_EQ(spot->Same.get(), top->sceneObject());
    // The line ends 0.01 below the spot, at about -1.009.
    EXPECT_NEAR(line->GetPosition(1).y, p.y - 0.01f, 1e-4f);

    // At x = 2.5 the ray misses the prize, which ends at 0.5, but still meets the floor, which
    // reaches 3.
    head->transform()->setPosition(Vector3(2.5f, 3, 0));
    Frames(1);
    EXPECT_NEAR(SpotPosition().y, -2.5f + 0.001f, 1e-4f) << "beside the prize: the floor";
    EXPECT_EQ(spot->TDS.get(), nullptr);
}

}  // namespace
