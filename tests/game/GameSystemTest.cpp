/*
 * Tests a round of the claw game: a countdown that drops the claw when it runs out, and the
 * scoring of prizes that reach the chute. SetUp wires the scene by hand; the tests then let frames
 * pass or hand an object to PlaneColl::Landed. A landing goes from the floor to the round's coins,
 * level label and page, to the per-level counts in GameInfo and to the sliding panel. Frames last
 * 1/60 s, so timed checks sit a few frames either side of the expected moment.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameInfo.h"
#include "game/GameSystem.h"
#include "game/GifSet.h"
#include "game/LevelButtonScrollRect.h"
#include "game/MoveAndBack.h"
#include "game/NumberRenderer.h"
#include "game/PlaneColl.h"
#include "game/SingleInfo.h"
#include "tests/game/ClawRig.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class GameSystemTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rig = std::make_unique<ClawRig>();
        // Drops are counted at the claw's own event, so a test need not follow the claw's
        // movement.
        rig->claw->DownAtion.Add([this](SceneObject*) { ++drops; });

        std::vector<SpritePtr> digits;
        // Each sprite is named after its digit, which lets Digits() read a shown number back as
        // text.
        for (int i = 0; i < 10; ++i) digits.push_back(std::make_shared<Sprite>(Sprite{std::to_string(i)}));
        auto* digit = Template("Digit", [digits](SceneObject& root) {
            root.AddComponent<SpriteRenderer>();
            root.AddComponent<SpriteNumber>()->numbers = digits;
        });
        score = SceneObject::Create("Countdown")->AddComponent<NumberRenderer>();
        score->genaricNumber = digit;
        timeText = SceneObject::Create("Time")->AddComponent<Text>();
        coinText = SceneObject::Create("Coins")->AddComponent<Text>();
        floor = SceneObject::Create("Chute")->AddComponent<PlaneColl>();
        auto* levels = SceneObject::Create("Levels");
        levels->AddComponent<ScrollRect>();
        pages = levels->AddComponent<LevelButtonScrollRect>();
        auto* panel = SceneObject::Create("Panel");
        panel->SetActive(false);
        auto* slide = panel->AddComponent<TweenAnimation>();
        slide->endValue = {0, 100, 0};
        slide->duration = 0.25f;
        // The slide must wait for MoveAndBack; if it played by itself, the panel's state would say
        // nothing about landings.
        slide->autoPlay = false;
        mab = panel->AddComponent<MoveAndBack>();
        mab->DTA = slide;
        panel->SetActive(true);

        auto* credits = SceneObject::Create("Credits");
        info = credits->AddComponent<GameInfo>();
        auto* go = SceneObject::Create("Round");
        go->SetActive(false);
        round = go->AddComponent<GameSystem>();
        round->timef_p = 10.0f;
        round->TheScore = score;
        round->PlayTime = 10;
        round->Timeshow = timeText;
        round->MyCoin = coinText;
        round->PC = floor;
        round->LBSR = pages;
        round->MAB = mab;
        // Both lists are filled in level order because the level is the index into them: level 3
        // uses LevelTweenAni[3] and LevelTweenText[3].
        for (int level = 0; level < 8; ++level) {
            auto* entry = SceneObject::Create("Level" + std::to_string(level));
            entry->SetActive(false);
            auto* pulse = entry->AddComponent<TweenAnimation>();
            pulse->animationType = TweenAnimation::Type::Scale;
            pulse->endValue = {2, 2, 2};
            pulse->duration = 0.2f;
            pulse->autoPlay = false;
            auto* count = entry->AddComponent<RichTextLabel>();
            entry->SetActive(true);
            round->LevelTweenAni.emplace_back(pulse);
            round->LevelTweenText.emplace_back(count);
        }
        go->SetActive(true);
        // SingleInfo comes last, when the claw and the GameInfo it hands it to already exist. The
        // frame after it lets the start-up code run before a test begins.
        auto* single = SceneObject::Create("SingleInfo");
        single->SetActive(false);
        single->AddComponent<SingleInfo>()->LMC = rig->claw;
        single->SetActive(true);
        Frames(1);
    }
    std::string Digits() const {
        std::string s;
        for (auto& d : score->numbers) s += d->render->sprite->name;
        return s;
    }
    // Levels count from 0 here but giflevel counts from 1, so Prize(2) carries 3 and scores 3.
    // With nested, GifSet sits on a child while the parent is returned, so scoring has to find it
    // below the object that lands.
    SceneObject* Prize(int level, bool nested = false) {
        auto* top = SceneObject::Create("Bear" + std::to_string(level));
        SceneObject* carrier = nested ? SceneObject::Create("Body", top->transform()) : top;
        carrier->SetActive(false);
        carrier->AddComponent<GifSet>()->giflevel = static_cast<GifSet::GifLevel>(level + 1);
        carrier->SetActive(true);
        return top;
    }

    std::unique_ptr<ClawRig> rig;
    NumberRenderer* score = nullptr;
    Text* timeText = nullptr;
    Text* coinText = nullptr;
    PlaneColl* floor = nullptr;
    LevelButtonScrollRect* pages = nullptr;
    MoveAndBack* mab = nullptr;
    GameInfo* info = nullptr;
    GameSystem* round = nullptr;
    int drops = 0;
};

TEST_F(GameSystemTest, TheCountdownShowsNineAtHalfASecondAndDropsTheFrameAfterZero) {
    EXPECT_EQ(Digits(), "10") << "PlayTime before the first frame";
    EXPECT_EQ(info->LMC.get(), rig->claw) << "handed over by SingleInfo";
    round->StartGame();
    // 28 frames are 0.47 s, so ClawTime is 9.53 and rounds to 10. Four frames later it is 9.47 and
    // rounds to 9: the display changes at half seconds.
    Frames(28);
    EXPECT_EQ(timeText->text, "") << "10 is the starting value: nothing changes before 9";
    Frames(4);
    EXPECT_EQ(timeText->text, "9");
    EXPECT_EQ(Digits(), "09");

    while (round->ClawTime > 0.0f) Frames(1);
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(timeText->text, "0");
    Frames(1);
    EXPECT_EQ(drops, 1) << "the drop comes the frame after the countdown reached zero";
    EXPECT_FALSE(round->TimeKey);
    // With TimeKey off the countdown is frozen. Otherwise the 120 frames would take two seconds
    // off ClawTime or cause a second drop.
    float waiting = round->ClawTime;
    Frames(120);
    EXPECT_EQ(round->ClawTime, waiting) << "it waits for the claw to open";
    EXPECT_EQ(drops, 1);

    // Raises the claw's event by hand in place of the whole grab, which re-arms the countdown at
    // its full 10 seconds.
    rig->claw->controlAtion.Invoke(rig->head);
    EXPECT_TRUE(round->TimeKey);
    EXPECT_EQ(round->ClawTime, 10.0f);
}

TEST_F(GameSystemTest, TheCountdownStandsStillWhilePlayIsNotAllowed) {
    Frames(300);
    EXPECT_EQ(round->ClawTime, 10.0f);
    EXPECT_EQ(drops, 0);
    round->StartGame();
    Frames(60);
    round->StopGame();
    // Stopping has to keep the time that is left, about 9 of the 10 seconds, rather than reset it.
    float left = round->ClawTime;
    Frames(120);
    EXPECT_EQ(round->ClawTime, left);
    EXPECT_LT(left, 10.0f);
}

TEST_F(GameSystemTest, APrizeScoresItsLevelPlusOneCountsAndTurnsToItsPage) {
    struct Case {
        int level;
        float page;
    };
    // Levels share pages in pairs: level 5 is on page 5 / 2 = 2 of 0 to 3, at scroll position 2 /
    // 3. The positions are compared exactly, so they need the same five digits as the game's
    // values.
    const Case cases[] = {{0, 0.0f},      {1, 0.0f},      {2, 0.33333f}, {3, 0.33333f},
                          {4, 0.66666f},  {5, 0.66666f},  {6, 1.0f},     {7, 1.0f}};
    int expected = 0;
    for (const Case& c : cases) {
        // Odd levels are nested, so one pass covers both layouts of a prize. No level repeats, so
        // each count must be 1, and the scores 1 to 8 add up to 36.
        floor->Landed(Prize(c.level, c.level % 2 == 1));
        expected += c.level + 1;
        EXPECT_EQ(round->CoinNum, expected) << c.level;
        EXPECT_EQ(pages->targetHorizontalPosition, c.page) << c.level;
        EXPECT_EQ(info->NimkinsLevelSet[static_cast<size_t>(c.level)], 1);
        EXPECT_TRUE(round->LevelTweenAni[static_cast<size_t>(c.level)]->tween()->IsPlaying());
    }
    EXPECT_EQ(coinText->text, "36");

    floor->Landed(Prize(3));
    floor->Landed(Prize(3));
    // Level 3 landed once in the loop and twice here. The colour tags are part of text() but not
    // of shownText().
    EXPECT_EQ(round->LevelTweenText[3]->text(), "<color=#00FF01FF>拥有：3</color>");
    EXPECT_EQ(round->LevelTweenText[3]->shownText(), "拥有：3");
}

TEST_F(GameSystemTest, APrizeScoresOnceAndAnythingElseIsLeftAlone) {
    int wired = 0;
    floor->m_MyEvent.Add([&] { ++wired; });
    auto* prize = Prize(2);
    floor->Landed(prize);
    EXPECT_FALSE(prize->activeSelf()) << "handed back to the pool";
    EXPECT_EQ(wired, 1);
    prize->SetActive(true);  // still dirty: nothing clears the flag outside the pool's hand-out
    floor->Landed(prize);
    // The first landing gave 3; scoring the dirty prize again would make it 6.
    EXPECT_EQ(round->CoinNum, 3);
    EXPECT_EQ(wired, 2) << "a dirty prize is still handed back";

    // Without a GifSet the object is no prize, so it stays active and the wired event does not
    // fire.
    auto* rock = SceneObject::Create("Rock");
    floor->Landed(rock);
    EXPECT_TRUE(rock->activeSelf());
    EXPECT_EQ(wired, 2);
    EXPECT_EQ(round->CoinNum, 3);

    // Leaves levels 0 to 3, so a level 6 prize has no animation. The floor still takes it and
    // fires the event, but no coins are added.
    round->LevelTweenAni.resize(4);
    floor->Landed(Prize(6));
    EXPECT_EQ(round->CoinNum, 3) << "a level without an animation scores nothing";
    EXPECT_EQ(wired, 3);
}

TEST_F(GameSystemTest, ThePanelSlidesInOnceAndBack1500msAfterTheFirstPrize) {
    floor->Landed(Prize(0));
    EXPECT_TRUE(mab->DTAKey);
    Frames(60);
    floor->Landed(Prize(1));
    EXPECT_TRUE(mab->DTAKey) << "a landing while it is shown leaves the panel alone";
    // 86 frames are 1.43 s and 92 are 1.53 s, either side of the 1.5 s wait. If the second prize
    // restarted the wait, the panel would stay until frame 150.
    Frames(26);
    EXPECT_TRUE(mab->DTAKey);
    Frames(6);
    EXPECT_FALSE(mab->DTAKey) << "slid back 1.5 s after the first landing";
    EXPECT_TRUE(mab->DTA->tween()->IsBackwards());
}

TEST_F(GameSystemTest, APrizeFallingOnTheChuteFloorIsScoredThroughItsCollision) {
    // Other tests call Landed directly; here the floor gets a collider so that a physics contact
    // has to lead there.
    floor->sceneObject()->AddComponent<BoxCollider>()->setSize({2, 0.2f, 2});
    auto* prize = SceneObject::Create("Bear");
    prize->SetActive(false);
    // The prize's underside starts at 0.85 and the floor's top is at 0.1, so the short fall ends
    // well within the 1.5 s run.
    prize->transform()->setPosition({0, 1, 0});
    prize->AddComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
    prize->AddComponent<Rigidbody>()->setMass(0.15f);
    prize->AddComponent<GifSet>()->giflevel = GifSet::GifLevel::three;
    prize->SetActive(true);
    Runtime::RunFor(1.5f);
    EXPECT_EQ(round->CoinNum, 3);
    EXPECT_FALSE(prize->activeSelf()) << "handed back to the pool";
}

}  // namespace
