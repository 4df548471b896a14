/*
 * Checks a row of digit sprites that shows a number, a sprite animation that steps on a timer, and
 * a demo whose buttons change a score shown by the row. Sprite names end in their index, so the
 * Shown() helpers can turn what is displayed into short text to compare. The animation is stepped
 * with chosen frame times, because what it does depends on how they add up against its interval.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/GUI.h"
#include "game/MeboSpriteAnimation.h"
#include "game/NumberExample.h"
#include "game/NumberRenderer.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

// The width grows with the index, so a sprite can be recognised by its size as well: f1 is 11 x
// 20.
std::vector<SpritePtr> Sprites(const std::string& prefix, int count) {
    std::vector<SpritePtr> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::make_shared<Sprite>(Sprite{prefix + std::to_string(i), {10.0f + i, 20.0f}}));
    return out;
}

class NumberRendererTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        digits = Sprites("d", 10);
        auto* digit = Template("Digit", [this](SceneObject& root) {
            root.AddComponent<SpriteRenderer>();
            root.AddComponent<SpriteNumber>()->numbers = digits;
        });
        auto* go = SceneObject::Create("Score");
        go->transform()->setPosition({1, 2, 3});
        // A scale other than 1 lets the position test tell spacing in the row's own units from
        // spacing in world units.
        go->transform()->setLocalScale({2, 2, 2});
        row = go->AddComponent<NumberRenderer>();
        row->genaricNumber = digit;
    }
    std::string Shown() const {
        std::string s;
        // Drops the one-letter prefix, so d4 and d2 read as 42.
        for (auto& d : row->numbers) s += d->render->sprite->name.substr(1);
        return s;
    }
    std::vector<SpritePtr> digits;
    NumberRenderer* row = nullptr;
};

TEST_F(NumberRendererTest, ShowsAtLeastTwoDigitsAndReusesThem) {
    struct Case {
        int number;
        const char* shown;
    };
    // The cases share one row, so their order matters: it grows to three digits at 123 and has to
    // shrink again for 45.
    for (Case c : {Case{5, "05"}, Case{0, "00"}, Case{10, "10"}, Case{123, "123"}, Case{45, "45"}}) {
        row->RenderNumber(c.number);
        EXPECT_EQ(Shown(), c.shown) << c.number;
        EXPECT_EQ(row->transform()->childCount(), static_cast<int>(std::string(c.shown).size()));
    }
}

TEST_F(NumberRendererTest, GrowsRightwardsInTheRowsUnitsAndMakesANewDigitAfterShrinking) {
    row->RenderNumber(123);
    auto* third = row->numbers[2]->sceneObject();
    EXPECT_EQ(row->numbers[0]->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(row->numbers[1]->transform()->position(), Vector3(2.2f, 2, 3)) << "space 0.6 scaled by 2";
    // 1 + 2 x 0.6 x 2 = 3.4: two spaces of 0.6, each doubled by the row's scale.
    EXPECT_EQ(row->numbers[2]->transform()->position(), Vector3(3.4f, 2, 3));
    Handle<SceneObject> gone(third);
    row->RenderNumber(45);
    EXPECT_FALSE(gone) << "the surplus digit is destroyed at once";
    row->RenderNumber(123);
    // Only the address is compared; the old digit is already destroyed and must not be
    // dereferenced.
    EXPECT_NE(row->numbers[2]->sceneObject(), third);
    EXPECT_EQ(Shown(), "123");
}

TEST_F(NumberRendererTest, RefusesNegativeNumbersAndKeepsTheRow) {
    row->RenderNumber(42);
    LogCapture log;
    row->RenderNumber(-1);
    EXPECT_TRUE(log.Contains("Can not submit negative numbers! yet!"));
    EXPECT_EQ(Shown(), "42");
}

class SpriteAnimationTest : public GameTest {
protected:
    // The scene sprite marks an image that was not drawn to yet. Each call replaces image, so
    // Shown() follows the animation made last.
    MeboSpriteAnimation* Make(bool autoPlay, bool loop, int startFrame = 0) {
        auto* go = SceneObject::Create("Anim");
        go->SetActive(false);
        image = go->AddComponent<Image>();
        image->sprite = std::make_shared<Sprite>(Sprite{"scene", {1, 1}});
        auto* a = go->AddComponent<MeboSpriteAnimation>();
        a->SpriteFrames = Sprites("f", 4);
        a->AutoPlay = autoPlay;
        a->Loop = loop;
        a->mCurFrame = startFrame;
        go->SetActive(true);
        return a;
    }
    std::string Shown() const { return image->sprite->name; }
    Image* image = nullptr;
};

TEST_F(SpriteAnimationTest, TheFirstAdvanceShowsTheFrameAfterTheSettingAndDropsTheRestOfTheInterval) {
    auto* a = Make(true, false);
    Frames(1, 0.15f);
    EXPECT_EQ(Shown(), "scene") << "nothing is drawn before the first advance";
    Frames(1, 0.15f);
    EXPECT_EQ(Shown(), "f1");
    EXPECT_EQ(image->size, Vector2(11, 20)) << "shown at the sprite's own size";
    // The advance came at 0.30 s and the extra 0.10 s was dropped. Had it been kept, 0.10 + 0.15
    // would pass 0.2 and show f2 already.
    Frames(1, 0.15f);
    EXPECT_EQ(Shown(), "f1") << "0.15 s is not above the 0.2 s interval";
    Frames(1, 0.15f);
    EXPECT_EQ(Shown(), "f2");
    // Four frames make two advances: the first shows f3, the second moves the index to 4, past the
    // last frame, and stops with f3 still shown.
    Frames(4, 0.15f);
    EXPECT_EQ(Shown(), "f3");
    EXPECT_FALSE(a->IsPlaying) << "stops at the end without Loop";
    EXPECT_EQ(a->mCurFrame, 4);
    // Play() does not reset the index, so the run is still past its end; Rewind() goes back to 0
    // and shows that frame without waiting for an advance.
    a->Play();
    Frames(2, 0.15f);
    EXPECT_FALSE(a->IsPlaying) << "a finished run stops again at the next advance";
    a->Rewind();
    EXPECT_EQ(Shown(), "f0");
    EXPECT_TRUE(a->IsPlaying);
}

TEST_F(SpriteAnimationTest, ReversePlayFromTheFirstFrameStopsOrWraps) {
    auto* once = Make(false, false);
    // Run first, so that the AutoPlay decision cannot come after PlayReverse() and override it.
    Frames(1, 0.01f);  // the first frame decides AutoPlay
    once->PlayReverse();
    // One advance takes the index from 0 to -1, which stops this run; with Loop set it wraps to
    // the last frame, f3.
    Frames(2, 0.15f);
    EXPECT_FALSE(once->IsPlaying);
    EXPECT_EQ(once->mCurFrame, -1);
    once->Play();
    Frames(2, 0.15f);
    EXPECT_EQ(Shown(), "f0") << "forwards again from frame 0";

    auto* looping = Make(false, true);
    Frames(1, 0.01f);
    looping->PlayReverse();
    Frames(2, 0.15f);
    EXPECT_EQ(Shown(), "f3");
    EXPECT_TRUE(looping->IsPlaying);
}

TEST_F(SpriteAnimationTest, NoFramesOrZeroFpsNeverAdvance) {
    auto* a = Make(true, true);
    // There is no usable interval at zero frames per second, so even 10 s must not bring an
    // advance.
    a->FPS = 0.0f;
    Frames(20, 0.5f);
    EXPECT_EQ(Shown(), "scene");
    a->SpriteFrames.clear();
    a->FPS = 5.0f;
    Frames(20, 0.5f);
    EXPECT_EQ(Shown(), "scene");
}

}  // namespace

namespace {

TEST_F(NumberRendererTest, TheDemoButtonsNeverTakeTheScoreBelowZero) {
    auto* go = SceneObject::Create("Demo");
    go->SetActive(false);
    auto* demo = go->AddComponent<NumberExample>();
    demo->theScore = row;
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(Shown(), "00");
    EXPECT_TRUE(GUI::Shows("Press to Decrease \n by 100"));
    struct Press {
        const char* caption;
        int score;
    };
    // A decrease that would go below zero is refused whole, not cut to zero: 10 - 100 leaves 10.
    // The presses then give 11, 1 and 101.
    for (Press p : {Press{"Press to Decrease", 0}, Press{"Press to Increase \n by 10", 10},
                    Press{"Press to Decrease \n by 100", 10}, Press{"Press to Increase", 11},
                    Press{"Press to Decrease \n by 10", 1}, Press{"Press to Increase \n by 100", 101}}) {
        GUI::PressButton(p.caption);
        // The press takes effect in the frame that follows it.
        Frames(1);
        EXPECT_EQ(demo->score, p.score) << p.caption;
    }
    Frames(1);
    EXPECT_EQ(Shown(), "101");
}

}  // namespace
