#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenJoystick.h"
#include "game/GameInfo.h"
#include "game/GameSystem.h"
#include "game/GifSet.h"
#include "game/KwoClawEngine.h"
#include "game/PlaneColl.h"
#include "game/PoolManager.h"
#include "game/RandSpawn.h"
#include "scenes/PlayScenes.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one fixed step a frame

class PlaySceneTest : public RuntimeTest {
protected:
    void SetUp() override {
        Time::SetRealtimeClock([] { return static_cast<double>(Time::unscaledTime()); });
        RuntimeTest::SetUp();
        Input::Reset();
        Time::setFixedDeltaTime(kStep);
        scenes::RegisterPlayScenes();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        Time::SetRealtimeClock(nullptr);
    }

    /// Loads the play scene with the prize layout of `seed` and lets the pile fill and settle, as a player sees it
    /// offline: no credit.
    void LoadScene(int seed) {
        Random::InitState(seed);
        SceneManager::LoadSceneNow(scenes::kPlaySceneIndex);
        claw = Object::FindFirst<KwoClawEngine>();
        stick = SceneObject::Find("Canvas/Move")->GetComponent<OnScreenJoystick>();
        drop = SceneObject::Find("Canvas/Drop")->GetComponent<Button>();
        chute = SceneObject::Find("Cabinet/Chute")->GetComponent<PlaneColl>();
        Runtime::RunFor(7.0f, kStep);
    }
    /// The play scene set up for drops made by the test alone.
    void LoadCabinet(int seed) {
        LoadScene(seed);
        // No online account in these plays: the credit keeper's charge is taken off the drop, so drops run
        // uncharged; and the round's countdown holds, so that only the test drops the claw.
        claw->DownAtion.Clear();
        Object::FindFirst<GameSystem>()->TimeKey = false;
    }

    static std::vector<GifSet*> LivePrizes() { return Object::FindAll<GifSet>(); }

    /// What a player aims at: the reachable prize with the most room around it.
    GifSet* PickTarget() const {
        GifSet* best = nullptr;
        float bestRoom = -1;
        auto prizes = LivePrizes();
        for (GifSet* p : prizes) {
            Vector3 a = p->transform()->position();
            if (a.x < -1.6f || a.x > 1.65f || a.z < -1.6f || a.z > 1.15f || a.y > -2.5f) continue;
            float room = 99;
            for (GifSet* q : prizes) {
                if (q == p) continue;
                Vector3 b = q->transform()->position();
                room = std::min(room, std::hypot(a.x - b.x, a.z - b.z));
            }
            if (room > bestRoom) bestRoom = room, best = p;
        }
        return best;
    }

    /// Holds the joystick until the head is over `target` (x, z); false when it never gets there.
    bool SteerOver(Vector3 target) {
        for (int i = 0; i < 500; ++i) {
            Vector3 head = claw->transform()->position();
            float dx = target.x - head.x;
            float dz = target.z - head.z;
            if (std::abs(dx) < 0.015f && std::abs(dz) < 0.015f) {
                stick->Release();
                Frames(1, kStep);
                return true;
            }
            // The head's axes point along world -x and -z: pushing left (negative x) raises world x; forward
            // (positive y) lowers world z at full speed, back raises it in proportion.
            float gx = std::abs(dx) < 0.015f ? 0.0f : Maths::Clamp(-dx * 5.0f, -1.0f, 1.0f);
            float gy = std::abs(dz) < 0.015f ? 0.0f : (dz < 0 ? 0.3f : Maths::Clamp(-dz * 5.0f, -1.0f, -0.2f));
            stick->Drag(Vector2(gx, gy));
            Frames(1, kStep);
        }
        stick->Release();
        return false;
    }

    KwoClawEngine* claw = nullptr;
    OnScreenJoystick* stick = nullptr;
    Button* drop = nullptr;
    PlaneColl* chute = nullptr;
};

TEST_F(PlaySceneTest, CabinetFillsWithThirtyPrizesOfEveryLevelOnTheirLayer) {
    LoadCabinet(1);
    auto prizes = LivePrizes();
    EXPECT_EQ(RandSpawn::NimkinNum, 30);
    EXPECT_EQ(prizes.size(), 30u);
    std::vector<int> levels(8, 0);
    for (GifSet* p : prizes) {
        EXPECT_EQ(p->sceneObject()->tag(), "bear");
        EXPECT_EQ(p->sceneObject()->layer(), 8);
        Vector3 at = p->transform()->position();
        EXPECT_LT(at.y, -2.4f) << "settled on the bed";
        EXPECT_GT(at.y, -3.0f);
        EXPECT_FALSE(at.x > 1.3f && at.z > 1.3f) << "none fell into the chute";
        ++levels[p->getlevel()];
    }
    for (int n : levels) EXPECT_GT(n, 0);
    EXPECT_EQ(PoolManager::GetPoolCount(), 9) << "a pool per prize level and the score sparks' own";
    EXPECT_FALSE(claw->GameKey_P()) << "play waits to be allowed";
}

TEST_F(PlaySceneTest, SteeringStaysInsideTheCabinet) {
    LoadCabinet(2);
    Object::FindFirst<GameSystem>()->setEnabled(false);  // no countdown drop while steering
    claw->setGameKey_P(true);
    for (Vector2 push : {Vector2(-1, 0), Vector2(0, -1), Vector2(1, 0), Vector2(0, 1)}) {
        stick->Drag(push);
        Runtime::RunFor(8.0f, kStep);
    }
    stick->Release();
    Vector3 head = claw->transform()->position();
    EXPECT_NEAR(head.x, -1.7f, 0.02f);
    EXPECT_NEAR(head.z, -1.7f, 0.02f);
}

TEST_F(PlaySceneTest, ACountdownDropRefusedForWantOfCreditStartsTheCountdownOver) {
    LoadScene(3);
    auto* info = Object::FindFirst<GameInfo>();
    auto* system = Object::FindFirst<GameSystem>();
    ASSERT_EQ(info->ticket, 0);
    int drops = 0;
    claw->DownAtion.Add([&](SceneObject*) { ++drops; });
    auto* start = SceneObject::Find("Canvas/Start")->GetComponent<Button>();
    Transform* noCredit = SceneObject::Find("Canvas")->transform()->Find("NoCredit");
    ASSERT_TRUE(noCredit && !noCredit->sceneObject()->activeSelf());

    start->Click();
    Runtime::RunFor(10.5f, kStep);
    EXPECT_EQ(drops, 1) << "the countdown ran out and asked for a drop";
    EXPECT_TRUE(noCredit->sceneObject()->activeSelf()) << "the player is told";
    EXPECT_FALSE(claw->GameKey_P()) << "play stopped";
    EXPECT_FALSE(claw->downkeybool) << "the refused drop was discarded";
    EXPECT_TRUE(system->TimeKey) << "the countdown does not wait for an opening that never comes";
    EXPECT_NEAR(system->ClawTime, system->timef_p, 1e-4f) << "it starts over";

    // Play is allowed again, with drops that run (offline no account can be charged, so the credit keeper's
    // charge is taken off the drop): a whole countdown runs, then its drop comes and the countdown waits for the
    // claw.
    claw->DownAtion.Clear();
    claw->DownAtion.Add([&](SceneObject*) { ++drops; });
    start->Click();
    Runtime::RunFor(1.0f, kStep);
    EXPECT_EQ(drops, 1) << "no drop at once";
    EXPECT_NEAR(system->ClawTime, system->timef_p - 1.0f, 0.05f) << "the countdown runs";
    Runtime::RunFor(system->timef_p, kStep);
    EXPECT_EQ(drops, 2) << "the countdown ran out again";
    EXPECT_TRUE(claw->downkeybool) << "the claw descends";
    bool opened = false;
    claw->controlAtion.Add([&](SceneObject*) { opened = true; });
    ASSERT_TRUE(Runtime::RunUntil([&] { return opened; }, 1500, kStep));
    EXPECT_EQ(drops, 2) << "the countdown waited for the claw";
    Runtime::RunFor(1.0f, kStep);
    EXPECT_NEAR(system->ClawTime, system->timef_p - 1.0f, 0.05f) << "and counts again from the opening";
}

// A real claw machine does not win every time: the claw must win at least 3 of these 5 layouts, each play within
// a bounded number of fixed steps.
TEST_F(PlaySceneTest, ClawGrabsAPrizeAndDropsItIntoTheChute) {
    const int kMaxSteps = 1500;  // 30 s from the drop: a play takes about 12 to 18 s
    int wins = 0;
    std::string report;
    for (int seed = 1; seed <= 5; ++seed) {
        LoadCabinet(seed);
        claw->setGameKey_P(true);
        Handle<GifSet> target = PickTarget();
        ASSERT_TRUE(target) << "seed " << seed;
        Handle<SceneObject> prize = target->sceneObject();
        ASSERT_TRUE(SteerOver(prize->transform()->position())) << "seed " << seed;

        std::vector<std::string> events;
        claw->lockAtion.Add([&](SceneObject*) { events.push_back("lock"); });
        claw->controlAtion.Add([&](SceneObject*) { events.push_back("opened"); });
        bool landed = false;
        chute->hitAtion.Add([&](SceneObject* other) { landed |= other == prize.get(); });
        drop->Click();
        float highest = -10;
        int steps = 0;
        for (; steps < kMaxSteps && !landed; ++steps) {
            Frames(1, kStep);
            if (prize && prize->activeSelf()) highest = std::max(highest, prize->transform()->position().y);
        }
        if (landed) {
            ++wins;
            EXPECT_EQ(events, (std::vector<std::string>{"lock", "opened"})) << "seed " << seed;
            EXPECT_GT(highest, -1.6f) << "lifted clear of the pile";
        }
        report += "seed " + std::to_string(seed) + (landed ? ": won" : ": lost") + " after " + std::to_string(steps) +
                  " steps, lifted to " + std::to_string(highest) + "\n";
    }
    RecordProperty("rounds", report);
    EXPECT_GE(wins, 3) << report;
}

}  // namespace
