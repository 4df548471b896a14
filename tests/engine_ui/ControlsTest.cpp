/*
 * Drives the UI controls and tweens from code and reads their state back, without looking at any
 * pixels. The tests build a scene object, add a component, set its public fields and then act on
 * it; drags go straight to the scroll view's object. Tweens move as the fixture runs frames, so an
 * expected position follows from the frame count times the frame length. The scrolling, toggle,
 * text and image cases run no frames of their own.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TweenAnimation.h"
#include "engine/ui/Tweens.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

using ControlsTest = RuntimeTest;

TEST_F(ControlsTest, ScrollRectFollowsTheFingerAndStopsAtTheEnds) {
    auto* view = SceneObject::Create("View")->AddComponent<ScrollRect>();
    view->contentSize = {500, 100};
    view->viewportSize = {100, 100};
    // The content is 400 units wider than the viewport, so dragging 100 units left scrolls 100 /
    // 400 = 0.25 of the way. The second drag of 1000 units would reach far past the end and is
    // held at 1.
    view->setHorizontalNormalizedPosition(0.0f);
    PointerEvents::DragGesture(view->sceneObject(), {300, 50}, {200, 50}, 4);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.25f, 1e-5f) << "dragging left shows the right part";
    EXPECT_FALSE(view->dragging());
    PointerEvents::DragGesture(view->sceneObject(), {0, 50}, {-1000, 50});
    EXPECT_EQ(view->horizontalNormalizedPosition(), 1.0f);

    view->setEnabled(false);
    PointerEvents::DragGesture(view->sceneObject(), {0, 50}, {400, 50});
    EXPECT_EQ(view->horizontalNormalizedPosition(), 1.0f) << "a disabled view receives no drag";
}

TEST_F(ControlsTest, ToggleRaisesItsEventOnlyOnChange) {
    auto* toggle = SceneObject::Create("T")->AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    // A toggle starts on, so this changes nothing and raises nothing. The click then turns it off,
    // which gives the first false. The silent call turns it on again, and it must really do so, or
    // the last call would be no change and the second false would be missing.
    toggle->setIsOn(true);
    toggle->Click();
    toggle->SetIsOnWithoutNotify(true);
    toggle->setIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(ControlsTest, TweenMovesOverItsDurationAndBack) {
    auto* t = SceneObject::Create("Panel")->transform();
    auto tween = Tweens::LocalMoveY(t, 10.0f, 0.5f);
    // Without auto-kill the finished tween stays usable, which PlayBackwards and Restart below
    // rely on. Linear easing makes the halfway check exact: 15 frames of 1/60 s are 0.25 s of the
    // 0.5 s, so y is 5.
    tween->SetEase(Ease::Linear).SetAutoKill(false);
    Frames(15, 1.0f / 60.0f);
    EXPECT_NEAR(t->localPosition().y, 5.0f, 1e-3f);
    Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(t->localPosition().y, 10.0f, 1e-4f);
    EXPECT_FALSE(tween->IsPlaying());
    tween->PlayBackwards();
    Frames(60, 1.0f / 60.0f);
    EXPECT_NEAR(t->localPosition().y, 0.0f, 1e-4f);
    // No frame runs after this, so the checks show that Restart itself sets the tween playing from
    // its start.
    tween->Restart();
    EXPECT_NEAR(t->localPosition().y, 0.0f, 1e-4f);
    EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(ControlsTest, TweenOfADestroyedTargetEndsQuietly) {
    auto* go = SceneObject::Create("Gone");
    auto tween = Tweens::LocalMoveY(go->transform(), 10.0f, 1.0f);
    // The tween has to be under way before its target goes. The frames after the destruction are
    // the ones that would touch a dead transform, and they must also take the tween off the active
    // count.
    Frames(2);
    Object::DestroyImmediate(go);
    Frames(2);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(ControlsTest, TweenAnimationRestartsAndPlaysBackwardsFromItsAuthoredStart) {
    auto* go = SceneObject::Create("Panel");
    // The object stays inactive while the component is set up, so that autoPlay is already false
    // when activation brings the component to life.
    go->SetActive(false);
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->endValue = {0, 100, 0};
    anim->duration = 0.25f;
    anim->autoPlay = false;
    go->SetActive(true);
    Frames(30);
    EXPECT_EQ(go->transform()->localPosition().y, 0.0f) << "not auto-played";
    anim->Restart();
    Frames(30);
    EXPECT_NEAR(go->transform()->localPosition().y, 100.0f, 1e-3f);
    anim->PlayBackwards();
    Frames(30);
    EXPECT_NEAR(go->transform()->localPosition().y, 0.0f, 1e-3f);
    // The tween is reached by a method name instead of a typed call. It stands at 0 after playing
    // backwards, so arriving at 100 proves that the name was answered.
    go->SendByName("DORestart");
    Frames(30);
    EXPECT_NEAR(go->transform()->localPosition().y, 100.0f, 1e-3f);
}

TEST_F(ControlsTest, RichTextReadsItsTagsAndShowsTheRestAsWritten) {
    auto runs = RichText::Parse("<color=#00FF01FF>拥有：3</color> <b>x</b>");
    // The space between the two tags is a run of its own, so the bold x is runs[2] and runs[1] is
    // the plain space.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "拥有：3");
    ASSERT_TRUE(runs[0].color);
    EXPECT_NEAR(runs[0].color->g, 1.0f, 1e-6f);
    EXPECT_NEAR(runs[0].color->b, 1.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(runs[1].color);
    EXPECT_TRUE(runs[2].bold);

    struct Case {
        const char* markup;
        const char* shown;
    };
    // A tag that cannot be read stays as text: bad hex digits keep the opening colour tag, yet its
    // closing tag is still swallowed. A size tag is understood and dropped, and a lone < is an
    // ordinary character.
    for (Case c : {Case{"a<b", "a<b"}, Case{"<color=#GG0000>x</color>", "<color=#GG0000>x"},
                   Case{"<size=20>big</size>", "big"}, Case{"<blink>x", "<blink>x"}, Case{"1 < 2 > 0", "1 < 2 > 0"}})
        EXPECT_EQ(RichText::PlainText(c.markup), c.shown) << c.markup;

    auto* label = SceneObject::Create("L")->AddComponent<RichTextLabel>();
    label->SetText("<i>7</i>");
    EXPECT_EQ(label->shownText(), "7");
    // The markup is kept as it was set, so switching the flag changes what is shown without
    // another SetText.
    label->richText = false;
    EXPECT_EQ(label->shownText(), "<i>7</i>");
}

TEST_F(ControlsTest, ImageTakesItsSpritesNativeSize) {
    auto* image = SceneObject::Create("I")->AddComponent<Image>();
    // With no sprite there is no native size to take, and the image measures 100 x 100.
    image->SetNativeSize();
    EXPECT_EQ(image->size, Vector2(100, 100));
    image->sprite = std::make_shared<Sprite>(Sprite{"digit", {32, 48}});
    image->SetNativeSize();
    EXPECT_EQ(image->size, Vector2(32, 48));
}

}  // namespace
