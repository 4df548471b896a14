/*
 * Plays the claw engine through simulated frames on a ClawRig and checks when drops are accepted,
 * how a play runs and how steering is limited. A play goes from drop through descent, lock, hold,
 * lift and travel to the basket, then opens the fingers and returns control; the tests follow it
 * by events, public flags, log messages and hook height. Neither a drop nor the stick has effect
 * until setGameKey_P(true) has been called. The finger state clawkey and the axis switch tpGXY are
 * static, so claws and tests share them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/ClawContorl.h"
#include "game/GameInfo.h"
#include "tests/game/ClawRig.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class KwoClawEngineTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Input::Reset();
        rig = std::make_unique<ClawRig>();
        // One frame runs before the test body, so a test meets components that have already been
        // stepped.
        Frames(1);
    }
    void TearDown() override {
        rig.reset();
        // The switch is static; without this the false set by AxisMappingCanBeTurned would carry
        // over into later tests.
        KwoClawEngine::tpGXY = true;
        GameTest::TearDown();
    }
    /// Records each event with the time it was raised.
    void Listen() {
        // Builds one listener per event name. The inner lambda copies this and the pointer to the
        // literal, so it stays valid after record itself is gone, as long as the fixture lives.
        auto record = [this](const char* what) {
            return [this, what](SceneObject* claw) {
                EXPECT_EQ(claw, rig->head);
                events.push_back({what, Time::time()});
            };
        };
        rig->claw->DownAtion.Add(record("drop"));
        rig->claw->lockAtion.Add(record("lock"));
        rig->claw->controlAtion.Add(record("opened"));
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : events) n += e.what == what;
        return n;
    }
    // Gives the first occurrence, so a second play would not shift the result; -1 means the event
    // was not raised.
    float TimeOf(const std::string& what) const {
        for (auto& e : events)
            if (e.what == what) return e.time;
        return -1;
    }
    // The stick keeps this value over the following frames until it is set again or released.
    void Hold(Vector2 stick) { ScriptedInput::SetJoystick("Move", stick); }

    struct Raised {
        std::string what;
        float time;
    };
    std::unique_ptr<ClawRig> rig;
    std::vector<Raised> events;
};

// The button and downkey() ask for the same drop and meet the same conditions: play allowed, no
// drop under way, and the claw under the player's control.
TEST_F(KwoClawEngineTest, DropRequestsAreGatedAndEachDropRaisesOneEvent) {
    Listen();
    KwoClawEngine* claw = rig->claw;
    EXPECT_TRUE(claw->CanBeControlled);
    EXPECT_TRUE(ClawContorl::clawkey) << "the fingers start open";

    rig->drop->Click();
    claw->downkey();
    EXPECT_EQ(Count("drop"), 0) << "play not allowed";
    EXPECT_EQ(rig->dropSound->plays(), 0);
    EXPECT_FALSE(claw->downkeybool);

    claw->setGameKey_P(true);
    // Starts as true so that the later check also fails if the listener is never called.
    bool seenBeforeSet = true;
    claw->DownAtion.Add([&](SceneObject*) { seenBeforeSet = claw->downkeybool; });
    rig->drop->Click();
    EXPECT_EQ(Count("drop"), 1);
    EXPECT_FALSE(seenBeforeSet) << "listeners see downkeybool still false";
    EXPECT_TRUE(claw->downkeybool);
    EXPECT_EQ(rig->dropSound->plays(), 1);

    // The descent takes about 3 s, so after 1 s the drop is still under way.
    Runtime::RunFor(1.0f);
    rig->drop->Click();
    claw->downkey();
    EXPECT_EQ(Count("drop"), 1) << "a drop under way ignores the button and the countdown";
    EXPECT_EQ(rig->dropSound->plays(), 1);

    Runtime::RunUntil([&] { return !claw->CanBeControlled; }, 600);
    // The lock has cleared downkeybool, so at this point CanBeControlled is what refuses the
    // request.
    claw->downkey();
    EXPECT_EQ(Count("drop"), 1) << "after the grab";
    EXPECT_EQ(rig->dropSound->plays(), 1);
}

TEST_F(KwoClawEngineTest, OnePlayFromDropToControlBackAboveTheTop) {
    Listen();
    LogCapture log;
    KwoClawEngine* claw = rig->claw;
    // These are sampled inside the listeners because the flags change around the events: at the
    // lock the drop is still marked and the fingers are open, yet both have changed once the frame
    // is over.
    bool lockSawDropSet = false, lockSawOpen = false, openedSawClosed = false;
    claw->lockAtion.Add([&](SceneObject*) {
        lockSawDropSet = claw->downkeybool && !claw->CanBeControlled;
        lockSawOpen = ClawContorl::clawkey;
    });
    claw->controlAtion.Add([&](SceneObject*) { openedSawClosed = !ClawContorl::clawkey; });
    claw->setGameKey_P(true);
    rig->drop->Click();

    // Descent from hook height 4 to hightMin 1 at 1 unit/s.
    ASSERT_TRUE(Runtime::RunUntil([&] { return Count("lock") == 1; }, 400));
    // Measured from the start of the clock, not from the click; the set-up frame fits in the 0.1 s
    // tolerance.
    EXPECT_NEAR(TimeOf("lock"), 3.0f, 0.1f);
    EXPECT_NEAR(rig->hook(), 1.0f, 0.03f);
    EXPECT_TRUE(lockSawDropSet);
    EXPECT_TRUE(lockSawOpen);
    EXPECT_TRUE(log.Contains("Close Hook"));
    EXPECT_FALSE(claw->downkeybool);
    EXPECT_FALSE(ClawContorl::clawkey);

    // The 0.8 s hold, then the lift.
    float lock = TimeOf("lock");
    // 0.7 s stays short of the 0.8 s hold, and the next 0.2 s crosses it, which is when
    // ReleaseAward turns true.
    Runtime::RunFor(0.7f);
    EXPECT_FALSE(claw->ReleaseAward);
    EXPECT_NEAR(rig->hook(), 1.0f, 0.03f);
    Runtime::RunFor(0.2f);
    EXPECT_TRUE(claw->ReleaseAward);

    // Rise above hightMax (2.5 s), then x and z travel together past left + tolerance and back + tolerance.
    ASSERT_TRUE(Runtime::RunUntil([&] { return claw->ArrivedAtTheBasket[0]; }, 400));
    // The hook climbs from 1 to hightMax 3.5 at 1 unit/s, so the top is reached about 0.8 + 2.5 =
    // 3.3 s after the lock.
    EXPECT_NEAR(Time::time() - lock, 0.8f + 2.5f, 0.1f);
    EXPECT_NEAR(rig->position().x, 0.02f, 1e-4f) << "travel starts in the step the hook passes the top";
    ASSERT_TRUE(Runtime::RunUntil([&] { return claw->InsideTheRoom; }, 400));
    float arrival = Time::time();
    // The limit is 2 plus a tolerance of 0.5. Travel ends only once both axes are beyond 2.5, so
    // the head may overshoot by a step or two of 0.02.
    EXPECT_GT(rig->position().x, 2.5f);
    EXPECT_GT(rig->position().z, 2.5f);
    EXPECT_LT(rig->position().x, 2.55f);
    EXPECT_GT(rig->motorSound->plays(), 0);

    // Both delays count from the arrival: the lowering is logged about 1 s after it and the
    // fingers open about 2 s after it.
    ASSERT_TRUE(Runtime::RunUntil([&] { return log.Contains("goingdown Hook"); }, 200));
    EXPECT_NEAR(Time::time() - arrival, 1.0f, 0.05f);
    ASSERT_TRUE(Runtime::RunUntil([&] { return Count("opened") == 1; }, 200));
    EXPECT_NEAR(TimeOf("opened") - arrival, 2.0f, 0.1f);
    EXPECT_TRUE(openedSawClosed);
    EXPECT_TRUE(log.Contains("open Hook"));
    EXPECT_TRUE(ClawContorl::clawkey);
    Frames(2);
    EXPECT_TRUE(claw->CanBeControlled) << "the hook is above hightMax: control returns at once";
    EXPECT_FALSE(claw->GoupHookFromTheBasket);
    EXPECT_EQ(claw->ArrivedAtTheBasket, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(Count("lock"), 1);
    EXPECT_EQ(Count("drop"), 1);

    // Permission was never withdrawn, so the returned control alone is enough for another drop.
    rig->drop->Click();
    EXPECT_EQ(Count("drop"), 2) << "a new play may start";
}

TEST_F(KwoClawEngineTest, ReturnPhaseRisesToTheTopBeforeGivingControlBack) {
    KwoClawEngine* claw = rig->claw;
    claw->setGameKey_P(true);
    // Enters the return phase by setting its flags by hand, which skips the rest of the play.
    claw->CanBeControlled = false;
    rig->head->transform()->setPosition(Vector3(2.6f, 3.0f, 2.6f));  // hook at 2, below hightMax
    claw->GoupHookFromTheBasket = true;
    LogCapture log;
    // The hook hangs 1 below the head, so it starts at 2. After 1 s at 1 unit/s it is near 3,
    // still under hightMax 3.5, and control has to stay off.
    Runtime::RunFor(1.0f);
    EXPECT_FALSE(claw->CanBeControlled);
    EXPECT_TRUE(log.Contains("gogogogogogoggogoggo"));
    ASSERT_TRUE(Runtime::RunUntil([&] { return claw->CanBeControlled; }, 100));
    EXPECT_GT(rig->hook(), 3.5f);
}

TEST_F(KwoClawEngineTest, SteeringStaysBetweenTheLimiters) {
    KwoClawEngine* claw = rig->claw;
    claw->setGameKey_P(true);
    struct Case {
        const char* what;
        Vector2 stick;
        float seconds;
        Vector3 expected;
    };
    const float dt = 0.02f;
    // Forward is toward smaller z and left toward larger x. At full speed of 1 unit/s the 5 s
    // cases could cover 5 units, more than the distance to a limiter, so they end where the
    // limiter stops them.
    const Case cases[] = {
        {"forward: full speed whatever the deflection", {0, 0.2f}, 1.0f, {0, 5, -1}},
        {"back: deflection times speed", {0, -0.5f}, 1.0f, {0, 5, 0.5f}},
        {"left: deflection times speed, toward larger x", {-0.5f, 0}, 1.0f, {0.5f, 5, 0}},
        {"right: toward smaller x", {1, 0}, 1.0f, {-1, 5, 0}},
        {"left stops just past left + tolerance", {-1, 0}, 5.0f, {2.5f, 5, 0}},
        {"right stops at right + tolerance", {1, 0}, 5.0f, {-2.0f, 5, 0}},
        {"front stops at the front limiter", {0, 1}, 5.0f, {0, 5, -2}},
        {"back stops at the back limiter, no tolerance", {0, -1}, 5.0f, {0, 5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig->head->transform()->setPosition(Vector3(0, 5, 0));
        Hold(c.stick);
        Runtime::RunFor(c.seconds, dt);
        // Letting go and running a frame before reading keeps this case's stick from moving the
        // claw in the next one.
        ScriptedInput::ReleaseJoystick("Move");
        Frames(1);
        Vector3 p = rig->position();
        // One step at full speed covers 0.02, so the tolerance allows for stopping a step early or
        // late.
        EXPECT_NEAR(p.x, c.expected.x, 0.021f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 0.021f);
    }

    // Exactly at left + tolerance a further move left is refused.
    rig->head->transform()->setPosition(Vector3(2.5f, 5, 0));
    Hold({-1, 0});
    Frames(5);
    EXPECT_FLOAT_EQ(rig->position().x, 2.5f);
}

TEST_F(KwoClawEngineTest, SteeringTurnsRollersAndRunsTheMotorOnlyAlongX) {
    KwoClawEngine* claw = rig->claw;
    claw->setGameKey_P(true);
    Hold({0, 1});
    Frames(10);
    EXPECT_EQ(rig->motorSound->plays(), 0) << "no sound along z";
    EXPECT_EQ(rig->roller->localRotation(), Quaternion::identity);
    Hold({-0.5f, 0});
    Frames(1);
    // Half deflection turns the roller back by 0.5 x 10 = 5 degrees in one step. Euler angles are
    // read here in the range 0 to 360, so -5 appears as 355.
    EXPECT_NEAR(rig->roller->localEulerAngles().z, 360.0f - 5.0f * 1, 0.01f) << "GX x 10 degrees per step";
    EXPECT_EQ(rig->motorSound->plays(), 1);
    Frames(10);
    EXPECT_EQ(rig->motorSound->plays(), 1) << "not restarted while playing";
}

TEST_F(KwoClawEngineTest, NothingMovesWhilePlayIsNotAllowedButTheGantryFollows) {
    KwoClawEngine* claw = rig->claw;
    Hold({-1, 1});
    Frames(30, 0.02f);  // one fixed step a frame
    EXPECT_EQ(rig->position(), Vector3(0, 5, 0));

    rig->head->transform()->setPosition(Vector3(1, 5, -1));
    Frames(1, 0.02f);
    Vector3 motor = claw->Motor->transform()->position();
    EXPECT_EQ(motor, Vector3(1, 6, -1)) << "motor block follows x and z, keeps its height";
    // The beam sits 0.25 in front of the head's z. In this step it still uses the old z of 0,
    // giving 0.25; the next step uses -1 and gives -0.75.
    EXPECT_NEAR(claw->Tubos->transform()->position().z, 0.25f, 1e-5f) << "the beam trails one step behind";
    Frames(1, 0.02f);
    EXPECT_NEAR(claw->Tubos->transform()->position().z, -0.75f, 1e-5f);
    EXPECT_EQ(claw->Tubos->transform()->position().x, 0.0f);
}

TEST_F(KwoClawEngineTest, AxisMappingCanBeTurned) {
    KwoClawEngine::tpGXY = false;
    rig->claw->setGameKey_P(true);
    Hold({1, 0});  // horizontal 1: GY = 1, forward
    Runtime::RunFor(0.5f, 0.02f);
    // Half a second at 1 unit/s toward smaller z. With tpGXY true the same stick would have moved
    // the claw along x.
    EXPECT_NEAR(rig->position().z, -0.5f, 0.021f);
    EXPECT_NEAR(rig->position().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rig->claw->GY, 1.0f);
    EXPECT_FLOAT_EQ(rig->claw->GX, 0.0f);
}

TEST_F(KwoClawEngineTest, DropRefusedForWantOfCreditIsDiscarded) {
    KwoClawEngine* claw = rig->claw;
    claw->setGameKey_P(true);
    // Withdraws permission from inside the drop event, before downkeybool is set, so the click
    // must leave no pending drop behind.
    claw->DownAtion.Add([&](SceneObject*) { claw->setGameKey_P(false); });
    rig->drop->Click();
    EXPECT_FALSE(claw->downkeybool);
    Frames(10);
    // Allowing play again must not revive the discarded request.
    claw->setGameKey_P(true);
    Runtime::RunFor(1.0f);
    EXPECT_FLOAT_EQ(rig->position().y, 5.0f) << "no descent without a new drop";
}

TEST_F(KwoClawEngineTest, DownkeyupClearsAPendingDropOnlyWhilePlayIsAllowed) {
    KwoClawEngine* claw = rig->claw;
    claw->setGameKey_P(true);
    claw->downkey();
    claw->setGameKey_P(false);
    // While play is not allowed this call changes nothing, so the pending drop outlives it and is
    // cleared only by the second call.
    claw->downkeyup();
    EXPECT_TRUE(claw->downkeybool);
    claw->setGameKey_P(true);
    claw->downkeyup();
    EXPECT_FALSE(claw->downkeybool);
}

TEST_F(KwoClawEngineTest, HandsItselfToTheScenesCreditKeeperAtCreation) {
    auto* info = SceneObject::Create("GameInfo")->AddComponent<GameInfo>();
    ClawRig second;
    // No frame runs after the second rig is made, so the two-way link must come about while the
    // claw is being created. A claw that is already there is not linked when a keeper appears.
    EXPECT_EQ(info->LMC.get(), second.claw);
    EXPECT_EQ(second.claw->gameInfo.get(), info);
    EXPECT_EQ(rig->claw->gameInfo.get(), nullptr) << "made before the keeper existed";
}

}  // namespace
