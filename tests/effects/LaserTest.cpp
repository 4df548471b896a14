#include <gtest/gtest.h>

#include "effects/LaserBRotate_C.h"
#include "engine/core/GameObject.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class LaserTest : public GameTest {};

TEST_F(LaserTest, RotatorTurnsAboutItsOwnAxes) {
    GameObject* go = GameObject::Create("Start");
    go->transform()->setEulerAngles(Vector3(0, 0, 90));
    auto* r = go->AddComponent<LaserBRotate_C>();
    r->speedy = 90.0f;
    Frames(50, 0.02f);
    // A quarter turn about the local up axis, which the 90-degree roll has laid along world -x.
    EXPECT_LT(Vector3::Distance(go->transform()->up(), Vector3(-1, 0, 0)), 1e-4f);
    EXPECT_LT(Vector3::Distance(go->transform()->forward(), Vector3(0, 1, 0)), 1e-3f) << "forward took the place of right";
}

}  // namespace
