/*
 * Checks two components that do their work during a frame: one writes its settings to the global
 * clock, the other turns an object's scale into a scale of one. Both are set up first and read
 * back after Frames, and the clock's settings are changed between frames to show that they are
 * applied again.
 */
#include "WorldFixture.h"
#include "physics/dynamics/GVResetScale.h"
#include "physics/dynamics/GVTimeSettings.h"

using engine::SceneObject;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using namespace GV;
using namespace gvtest;

namespace {

TEST_F(WorldTest, TimeSettingsDriveThePlatformClockEveryFrame) {
    // Starts from a step other than 0.02, so the later check proves that the component overwrote
    // it.
    Time::setFixedDeltaTime(0.05f);
    auto* settings = SceneObject::Create("Clock")->AddComponent<GVTimeSettings>();
    Frames(1);
    EXPECT_FLOAT_EQ(0.02f, Time::fixedDeltaTime());
    EXPECT_FLOAT_EQ(0.02f, Time::maximumDeltaTime());
    EXPECT_FLOAT_EQ(1.0f, Time::timeScale());
    settings->timeScaleScaler = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(0.5f, Time::timeScale());
    settings->timeScale = 1.5f;
    Frames(1);
    // The two factors multiply: 1.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(0.75f, Time::timeScale());
}

TEST_F(WorldTest, ResettersBakeShallowestFirstAndKeepTheWorldPose) {
    MakeWorld();
    auto* parent = SceneObject::Create("Parent");
    parent->transform()->setPosition({1, 2, 3});
    parent->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->setLocalScale({2, 2, 2});
    auto* child = SceneObject::Create("Child", parent->transform());
    child->transform()->setLocalPosition({1, 0, 0});
    child->transform()->setLocalScale({3, 3, 3});
    // The child's resetter is added first, so baking in order of creation would be wrong. A child
    // baked under a parent still scaled by 2 would get local scale 0.5 and keep it once the parent
    // became 1.
    auto* childResetter = child->AddComponent<GVResetScale>();
    auto* parentResetter = parent->AddComponent<GVResetScale>();
    Vector3 childWorld = child->transform()->position();
    Frames(1);
    EXPECT_EQ(1, parentResetter->depthInHierarchy);
    EXPECT_EQ(2, childResetter->depthInHierarchy);
    EXPECT_EQ(Vector3(2, 2, 2), parentResetter->worldScale);
    // 2 * 3 = 6 is the scale before either bake. Read after the parent's bake it would be 3.
    EXPECT_EQ(Vector3(6, 6, 6), childResetter->worldScale);
    EXPECT_EQ(Vector3::one, parent->transform()->localScale());
    EXPECT_EQ(Vector3::one, child->transform()->lossyScale());
    EXPECT_EQ(Vector3(1, 2, 3), parent->transform()->position());
    EXPECT_EQ(childWorld, child->transform()->position());
    EXPECT_EQ(Quaternion::Euler(0, 90, 0), child->transform()->rotation());
}

}  // namespace
