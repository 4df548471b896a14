/*
 * Assembles the round's controllers and the widgets they drive, then lets them wake together. The
 * controllers sit on one root that stays inactive until every reference is filled in, while the
 * widgets go under the canvas. Player input comes in through button and toggle listeners, which
 * hold handles and check them before calling the round or the level view. The digit template must
 * be registered before BuildPlayRound, because the countdown fetches it during the build.
 */
#include "scenes/PlayRound.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TweenAnimation.h"
#include "game/EventSet.h"
#include "game/GameInfo.h"
#include "game/GameSystem.h"
#include "game/KwoClawEngine.h"
#include "game/LevelButtonScrollRect.h"
#include "game/MoveAndBack.h"
#include "game/NumberRenderer.h"
#include "game/PlaneColl.h"
#include "game/SingleInfo.h"
#include "scenes/DigitSprites.h"
#include "scenes/SceneElements.h"

using namespace engine;

namespace scenes {
namespace {

constexpr const char* kDigit = "Digit";

/// The four-page level view: one count per prize level, two levels a page, page toggles along its foot.
LevelButtonScrollRect* BuildLevels(Transform* canvas, GameSystem* round) {
    // The content is four viewports wide (4 x 400 = 1600). Entries stand 200 apart starting at
    // 100, so levels 0 and 1 fall on the first page and level 7, at 1500, on the last.
    SceneObject* view = Element("Levels", canvas, Vector3(0, -300, 0));
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->viewportSize = Vector2(400, 120);
    scroll->contentSize = Vector2(1600, 120);
    auto* pages = view->AddComponent<LevelButtonScrollRect>();
    for (int page = 0; page < 4; ++page) {
        SceneObject* dot =
            Element("Page" + std::to_string(page + 1), view->transform(), Vector3(-45.0f + 30 * page, -70, 0));
        auto* toggle = dot->AddComponent<Toggle>();
        // Set silently and before the listener is added, so marking the first page as current does
        // not trigger a move.
        toggle->SetIsOnWithoutNotify(page == 0);
        Handle<LevelButtonScrollRect> target(pages);
        // The page number is captured by value, giving each toggle its own. Switching off is
        // passed on as well as switching on, so the MoveToPage methods receive both.
        toggle->onValueChanged.Add(pages, [target, page](bool on) {
            if (!target) return;
            switch (page) {
                case 0: target->MoveToPage1(on); break;
                case 1: target->MoveToPage2(on); break;
                case 2: target->MoveToPage3(on); break;
                default: target->MoveToPage4(on); break;
            }
        });
        // Added in page order, so a toggle's index is its page number counted from zero.
        pages->toggleArray.emplace_back(toggle);
    }
    SceneObject* content = Element("Content", view->transform());
    for (int level = 0; level < 8; ++level) {
        SceneObject* entry =
            Element("Level" + std::to_string(level), content->transform(), Vector3(100.0f + 200.0f * level, 0, 0));
        auto* pulse = entry->AddComponent<TweenAnimation>();
        pulse->animationType = TweenAnimation::Type::Scale;
        pulse->endValue = Vector3(1.3f, 1.3f, 1.3f);
        pulse->duration = 0.3f;
        pulse->ease = Ease::OutBack;
        // Does not run by itself; the round receives the tween below and can play it for its
        // level.
        pulse->autoPlay = false;
        auto* count = entry->AddComponent<RichTextLabel>();
        count->SetText("<color=#00FF01FF>拥有：0</color>");
        // The two lists grow in step, so one index, the level from 0 to 7, finds both the pulse
        // and the count.
        round->LevelTweenAni.emplace_back(pulse);
        round->LevelTweenText.emplace_back(count);
    }
    return pages;
}

// The panel waits at y 600, and its slide ends at y 250, 350 units lower. The tween does not start
// by itself; it is handed to MoveAndBack.
MoveAndBack* BuildPanel(Transform* canvas) {
    SceneObject* panel = Element("Panel", canvas, Vector3(0, 600, 0));
    Label("Caption", panel->transform(), Vector3::zero, "Prize!");
    auto* slide = panel->AddComponent<TweenAnimation>();
    slide->endValue = Vector3(0, 250, 0);
    slide->duration = 0.4f;
    slide->autoPlay = false;
    auto* mab = panel->AddComponent<MoveAndBack>();
    mab->DTA = slide;
    return mab;
}

NumberRenderer* BuildCountdown(Transform* canvas) {
    SceneObject* row = Element("Countdown", canvas, Vector3(-30, 420, 0));
    // The row's scale multiplies whatever sits under it: a local step of 0.6 becomes 42 canvas
    // units. Changing the scale therefore changes both the size and the spacing of the digits.
    row->transform()->setLocalScale(Vector3(70, 70, 1));  // digits 42 canvas units apart
    auto* digits = row->AddComponent<NumberRenderer>();
    digits->genaricNumber = Templates::Get(kDigit);
    return digits;
}

}  // namespace

void RegisterPlayRoundTemplates() {
    Templates::Register(kDigit, [](SceneObject& root) {
        // Digits keep their own scale under the countdown's row: 40 x 56 canvas units.
        root.AddComponent<SpriteRenderer>();
        auto* digit = root.AddComponent<SpriteNumber>();
        digit->numbers = DigitSprites();
    });
}

// Needs a canvas, and stores the claw and chute pointers without taking them over. Each call
// creates another complete round with its own widgets.
void BuildPlayRound(Transform* canvas, KwoClawEngine* claw, PlaneColl* chute) {
    SceneObject* roundRoot = SceneObject::Create("Round");
    roundRoot->SetActive(false);

    auto* credits = Element("Credits", canvas, Vector3(-300, 500, 0))->AddComponent<RichTextLabel>();
    SceneObject* noCredit = Element("NoCredit", canvas, Vector3(0, 100, 0));
    Label("Caption", noCredit->transform(), Vector3::zero, "No credit left");
    noCredit->SetActive(false);

    // The hand-over comes first, so that the credit keeper listens to this scene's claw from its first frame.
    auto* single = roundRoot->AddComponent<SingleInfo>();
    auto* info = roundRoot->AddComponent<GameInfo>();
    auto* round = roundRoot->AddComponent<GameSystem>();
    roundRoot->AddComponent<EventSet>();
    // The credit text, the claw and the round are given to this component alone; the GameInfo
    // beside it gets no direct reference to them here.
    single->TMS = credits;
    single->LMC = claw;
    single->GS = round;
    Handle<SceneObject> notice(noCredit);
    info->nomoney_MyEvent.Add(roundRoot, [notice] {
        Log::Info("No credit left: play stops until credits are bought");
        // This only shows the notice; nothing in this function hides it again.
        if (notice) notice->SetActive(true);
    });

    round->TheScore = BuildCountdown(canvas);
    round->PlayTime = 10;
    round->Timeshow = Label("Time", canvas, Vector3(0, 360, 0), "");
    round->MyCoin = Label("Score", canvas, Vector3(300, 500, 0), "0");
    round->PC = chute;
    // The round must already exist here, as BuildLevels appends the eight pulses and counts
    // straight to its lists.
    round->LBSR = BuildLevels(canvas, round);
    round->MAB = BuildPanel(canvas);
    round->Uptobroad_MyEvent.Add(roundRoot, [] { Log::Info("Score reported"); });

    // The buttons live under the canvas, apart from the round's root, so their listeners check
    // this handle before each call.
    Handle<GameSystem> controller(round);
    ButtonAt("Start", canvas, Vector3(-200, -450, 0), "Start")->onClick.Add(roundRoot, [controller] {
        if (controller) controller->StartGame();
    });
    ButtonAt("Stop", canvas, Vector3(200, -450, 0), "Stop")->onClick.Add(roundRoot, [controller] {
        if (controller) controller->StopGame();
    });
    // Must stay last, after all the fields above are set. When called from BuildPlayScene, the
    // canvas and the crane are still inactive at this point, so the round is switched on ahead of
    // them.
    roundRoot->SetActive(true);
}

}  // namespace scenes
