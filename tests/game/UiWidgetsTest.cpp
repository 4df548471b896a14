/*
 * Drives small UI components through simulated frames and checks what they leave behind: scroll
 * positions, label text, object activity and log lines. Input arrives as synthetic pointer events,
 * scripted keys, direct calls or messages sent by name, and Frames then advances time by a chosen
 * step, so delays and speeds can be checked with exact numbers. Components whose fields must be
 * set before they wake are built on an inactive object that is activated last. Expected values
 * depend on the frames already run, so inserting or moving a Frames call shifts the checks after
 * it.
 */
#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/ActiveObj.h"
#include "game/ActiveObjDrag.h"
#include "game/ChickMoveUI.h"
#include "game/LevelButtonScrollRect.h"
#include "game/LevelButtonScrollRectVertical.h"
#include "game/MeboDrag.h"
#include "game/MoveRighttoleftUI.h"
#include "game/SimpleActive.h"
#include "game/TextTypewriterEffect.h"
#include "game/ToggleIsOn.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class LevelPagesTest : public GameTest {
protected:
    // Gives the pages a 400 by 400 content and four toggles that start off, set without notifying
    // so that no page is selected during the build. No frame runs here, so a test must run one
    // before it relies on the start position.
    LevelButtonScrollRect* Make(bool vset) {
        auto* go = SceneObject::Create("Levels");
        view = go->AddComponent<ScrollRect>();
        view->contentSize = {400, 400};
        auto* pages = go->AddComponent<LevelButtonScrollRect>();
        pages->Vset = vset;
        for (int i = 0; i < 4; ++i) {
            auto* t = SceneObject::Create("Page" + std::to_string(i + 1))->AddComponent<Toggle>();
            t->SetIsOnWithoutNotify(false);
            pages->toggleArray.emplace_back(t);
            toggles.push_back(t);
        }
        return pages;
    }
    float Axis(bool vertical) const {
        return vertical ? view->verticalNormalizedPosition() : view->horizontalNormalizedPosition();
    }
    ScrollRect* view = nullptr;
    std::vector<Toggle*> toggles;
};

TEST_F(LevelPagesTest, GlidesToTheSelectedPageOnEitherAxis) {
    struct Case {
        bool vset;
        float page3;
    };
    // The axes run in opposite directions: page 1 sits at 0 horizontally but at 1 vertically, so
    // page 3 is 0.66666 across and 1 - 0.66666, about 0.33333, down.
    for (Case c : {Case{false, 0.66666f}, Case{true, 0.33333f}}) {
        auto* pages = Make(c.vset);
        Frames(1);
        pages->MoveToPage3(false);
        EXPECT_EQ(pages->targetHorizontalPosition, c.vset ? 1.0f : 0.0f) << "page 1 until a page is selected";
        // Sending by name also proves that the method can be reached as a message with a bool
        // argument, and true is what makes it select the page.
        pages->sceneObject()->SendByName("MoveToPage3", std::any(true));
        EXPECT_EQ(pages->targetHorizontalPosition, c.page3);
        float before = Axis(c.vset);
        Frames(1, 1.0f / 30.0f);
        // At 30 frames a second each frame closes 4/30 of what is left.
        EXPECT_NEAR(Axis(c.vset), before + (c.page3 - before) * (4.0f / 30.0f), 1e-4f);
        // The distance left shrinks by 26/30 a frame, so after 300 frames it is far below the
        // tolerance.
        Frames(300, 1.0f / 30.0f);
        EXPECT_NEAR(Axis(c.vset), c.page3, 1e-4f);
        // The next pass builds a new set of objects, so the raw toggle pointers of this pass must
        // go together with the runtime that held them.
        Runtime::Reset();
        toggles.clear();
    }
}

TEST_F(LevelPagesTest, ADragPausesTheGlideAndSnapsToTheNearestPageLowerOnATie) {
    auto* pages = Make(false);
    Frames(1);
    view->contentSize = {300, 100};  // a 200-pixel range: 100 pixels is half of it
    view->setHorizontalNormalizedPosition(0.0f);
    PointerEvents::BeginDrag(pages->sceneObject(), {});
    // Moving the content 33.333 pixels left over a 200-pixel range adds 0.166665, exactly half of
    // page 2's 0.33333, which sets up the tie.
    PointerEvents::Drag(pages->sceneObject(), {{}, {-100.0f * 0.33333f, 0}});
    EXPECT_TRUE(pages->isDraging);
    Frames(10);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.166665f, 1e-4f) << "no glide while dragged";
    PointerEvents::EndDrag(pages->sceneObject(), {});
    EXPECT_EQ(pages->targetHorizontalPosition, 0.0f) << "exactly between pages 1 and 2: page 1";
    EXPECT_TRUE(toggles[0]->isOn());

    // 120 pixels add 0.6. From a start between 0 and 0.166665 the drag ends between 0.6 and
    // 0.766665, and page 3 at 0.66666 is the nearest page over that whole span.
    PointerEvents::DragGesture(pages->sceneObject(), {0, 0}, {-120, 0});
    EXPECT_EQ(pages->targetHorizontalPosition, 0.66666f);
    EXPECT_TRUE(toggles[2]->isOn());
}

// Here the first target is 0 and page 4 lies at 1, the reverse of the other component's vertical
// mode, where page 1 is at 1. It also runs with no toggles assigned.
TEST_F(LevelPagesTest, VerticalTwinStartsAtTheBottomPage) {
    auto* go = SceneObject::Create("Levels");
    view = go->AddComponent<ScrollRect>();
    auto* pages = go->AddComponent<LevelButtonScrollRectVertical>();
    Frames(1);
    EXPECT_EQ(pages->targetVerticalPosition, 0.0f);
    pages->MoveToPage4(true);
    Frames(600);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-4f) << view->verticalNormalizedPosition();
}

class TypewriterTest : public GameTest {
protected:
    // The object stays inactive until the text and the cursor flag are set, so the effect wakes
    // with both in place.
    TextTypewriterEffect::TextTypewriterEffect* Make(const std::string& content, bool cursor = true) {
        auto* go = SceneObject::Create("Line");
        go->SetActive(false);
        label = go->AddComponent<Text>();
        label->text = content;
        auto* t = go->AddComponent<TextTypewriterEffect::TextTypewriterEffect>();
        t->Cursor = cursor;
        go->SetActive(true);
        return t;
    }
    Text* label = nullptr;
};

TEST_F(TypewriterTest, TypesAfterTheDelayWithABlinkingCursor) {
    auto* t = Make("ab");
    Frames(1, 0.1f);
    EXPECT_EQ(label->text, "_") << "the cursor blinks from the start";
    // Six frames of 0.1 s have now run; the 14 that follow bring the total to 20 frames, or 2.0 s.
    Frames(5, 0.1f);
    EXPECT_EQ(label->text, "") << "0.5 s later the cursor is off";
    Frames(14, 0.1f);  // 2 s: the delay ends
    EXPECT_EQ(t->t1, "a");
    Frames(2, 0.1f);
    EXPECT_EQ(t->t1, "ab");
    Frames(10, 0.1f);
    EXPECT_EQ(t->n, 1);
    // The text is complete, but the blink may be in either phase at this moment, so both forms
    // pass.
    EXPECT_TRUE(label->text == "ab" || label->text == "ab_");
}

TEST_F(TypewriterTest, EscapeDuringTheDelayShowsEverythingAndTypingNeverStarts) {
    auto* t = Make("拥有：3", false);
    Frames(3, 0.1f);
    ScriptedInput::PressKey(KeyCode::Escape);
    Frames(1, 0.1f);
    ScriptedInput::ReleaseKey(KeyCode::Escape);
    EXPECT_EQ(label->text, "拥有：3");
    // Four more seconds go well past the 2 s delay, so typing that was still pending would show up
    // here.
    Frames(40, 0.1f);
    EXPECT_EQ(label->text, "拥有：3");
    EXPECT_EQ(t->n, -1);
}

TEST_F(TypewriterTest, ReenablingTypesAgainFromTheStart) {
    auto* t = Make("x", false);
    Frames(25, 0.1f);
    EXPECT_EQ(label->text, "x");
    t->setEnabled(false);
    t->setEnabled(true);
    EXPECT_EQ(t->t1, "");
    // 1.9 s after re-enabling is just short of the delay, which shows that the delay starts over
    // as well as the text. Three more frames reach 2.2 s.
    Frames(19, 0.1f);
    EXPECT_EQ(t->t1, "");
    Frames(3, 0.1f);
    EXPECT_EQ(label->text, "x");
}

TEST_F(TypewriterTest, WithoutATextItLogsAndDoesNothing) {
    LogCapture log;
    auto* go = SceneObject::Create("Bare");
    go->AddComponent<TextTypewriterEffect::TextTypewriterEffect>();
    Frames(40, 0.1f);
    EXPECT_TRUE(log.Contains("This object does not contain text component!"));
    // This object has a Text with no characters, which takes a different path from the missing
    // component and logs its own message.
    Make("");
    Frames(1, 0.1f);
    EXPECT_TRUE(log.Contains("Text doesn't contain any characters!"));
}

TEST_F(GameTest, DragWidgetTogglesItsGroupOnceAfterFiveQuietSeconds) {
    auto* member = SceneObject::Create("Member");
    auto* group = SceneObject::Create("Group")->AddComponent<ActiveObj>();
    group->GO.emplace_back(member->transform());
    auto* dragGroup = SceneObject::Create("DragGroup")->AddComponent<ActiveObjDrag>();
    auto* drag = SceneObject::Create("Handle")->AddComponent<MeboDrag>();
    drag->AOJ = group;
    drag->AOD = dragGroup;
    Frames(1);
    EXPECT_FALSE(member->activeSelf()) << "the group starts hidden";

    PointerEvents::BeginDrag(drag->sceneObject(), {});
    // Forty frames of 1/60 s make about 0.67 s of dragging, enough to pass the half second that
    // counts as a long drag.
    for (int i = 0; i < 40; ++i) {
        Frames(1, 1.0f / 60.0f);
        PointerEvents::Drag(drag->sceneObject(), {{float(i), 5}, {1, 0}});
    }
    EXPECT_TRUE(dragGroup->drag) << "more than half a second of movement";
    dragGroup->setkey();
    EXPECT_FALSE(dragGroup->key) << "ignored during a long drag";
    PointerEvents::EndDrag(drag->sceneObject(), {});
    EXPECT_FALSE(dragGroup->drag);
    EXPECT_EQ(drag->transform()->position(), Vector3(0, 0, 0)) << "a root element returns to its start";

    // No frame has run since the release, so the quiet time starts here. 294 frames are 4.9 s, and
    // 12 more reach 5.1 s, just past the five-second mark.
    Frames(4.9f * 60, 1.0f / 60.0f);
    EXPECT_FALSE(group->key);
    Frames(12, 1.0f / 60.0f);
    EXPECT_TRUE(group->key);
    EXPECT_TRUE(member->activeSelf());
    // Ten further seconds would hold two more five-second waits, so a repeating timer would be
    // caught.
    Frames(600, 1.0f / 60.0f);
    EXPECT_TRUE(group->key) << "toggled exactly once";
}

TEST_F(GameTest, TickerWrapsAndPanelSlidesUpAndBack) {
    auto* tickerGo = SceneObject::Create("Ticker");
    tickerGo->transform()->setLocalPosition({10, 3, 7});
    tickerGo->SetActive(false);
    auto* ticker = tickerGo->AddComponent<MoveRighttoleftUI>();
    ticker->from = 100;
    ticker->to = 20;
    tickerGo->SetActive(true);
    Frames(1, 0.25f);
    EXPECT_EQ(tickerGo->transform()->localPosition(), Vector3(100, 3, 0)) << "start beyond the wrap: jumps";
    // The jump frame itself does not move the element. The next 0.25 s takes it from 100 to 90, a
    // speed of 40 units a second.
    Frames(1, 0.25f);
    EXPECT_EQ(tickerGo->transform()->localPosition().x, 90.0f);

    auto* panel = SceneObject::Create("Panel");
    panel->transform()->setLocalPosition({0, -50, 0});
    auto* host = SceneObject::Create("Host");
    host->SetActive(false);
    auto* slide = host->AddComponent<ChickMoveUI>();
    slide->mytrans = panel->transform();
    // The height is a position and not an offset: the panel goes from -50 to 40, and the second
    // call brings it back to -50.
    slide->hight = 40;
    host->SetActive(true);
    slide->chick();
    Frames(40);
    EXPECT_NEAR(panel->transform()->localPosition().y, 40.0f, 1e-3f);
    host->SendByName("chick");
    Frames(40);
    EXPECT_NEAR(panel->transform()->localPosition().y, -50.0f, 1e-3f);
}

TEST_F(GameTest, SimpleElementsAndToggleChild) {
    auto* simple = SceneObject::Create("Simple");
    auto* s = simple->AddComponent<SimpleActive>();
    EXPECT_FALSE(simple->activeSelf());
    // A direct call still works on the hidden object, which is how the element can bring itself
    // back.
    s->toggle();
    EXPECT_TRUE(simple->activeSelf());

    auto* child = SceneObject::Create("Child");
    auto* toggleGo = SceneObject::Create("Toggle");
    auto* toggle = toggleGo->AddComponent<Toggle>();
    toggleGo->SetActive(false);
    toggleGo->AddComponent<ToggleIsOn>()->child = child->transform();
    toggleGo->SetActive(true);
    // The capture is created after activation, so the line it looks for belongs to the change
    // below and not to waking up.
    LogCapture log;
    toggle->setIsOn(false);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(log.Contains("True"));
}

}  // namespace
