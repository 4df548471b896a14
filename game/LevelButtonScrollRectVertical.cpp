/*
 * Scrolls a vertical view toward targetVerticalPosition, which is changed by the page methods or
 * by the end of a drag. A drag suspends the easing, so the glide does not pull against the
 * pointer.
 */
#include "game/LevelButtonScrollRectVertical.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "game/PageSnap.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(LevelButtonScrollRectVertical);

void LevelButtonScrollRectVertical::DeclareMethods(MethodTable<LevelButtonScrollRectVertical>& methods) {
    methods.Add("MoveToPage1", &LevelButtonScrollRectVertical::MoveToPage1);
    methods.Add("MoveToPage2", &LevelButtonScrollRectVertical::MoveToPage2);
    methods.Add("MoveToPage3", &LevelButtonScrollRectVertical::MoveToPage3);
    methods.Add("MoveToPage4", &LevelButtonScrollRectVertical::MoveToPage4);
}

// No page is selected here: the target's initial 0 already stands for page 1.
void LevelButtonScrollRectVertical::OnFirstFrame() { scrollRect = GetComponent<ScrollRect>(); }

void LevelButtonScrollRectVertical::OnFrame() {
    if (isDraging || !scrollRect) return;
    scrollRect->setVerticalNormalizedPosition(Maths::Lerp(scrollRect->verticalNormalizedPosition(),
                                                          targetVerticalPosition, Time::deltaTime() * smoothing));
}

void LevelButtonScrollRectVertical::OnBeginDrag(const PointerEventData&) { isDraging = true; }

void LevelButtonScrollRectVertical::OnEndDrag(const PointerEventData&) {
    isDraging = false;
    if (!scrollRect) return;
    // The snap starts from where the view was released: at 0.6 the nearest entry is 0.66666, index
    // 2, so page 3 becomes the target and its indicator is shown.
    int page = NearestPage(pageArray, scrollRect->verticalNormalizedPosition());
    targetVerticalPosition = pageArray[static_cast<size_t>(page)];
    ShowPage(toggleArray, page);
}

void LevelButtonScrollRectVertical::MoveToPage(int index, bool isOn) {
    // A false value is ignored, so a toggle switching off cannot replace the target set by the one
    // switching on.
    if (isOn) targetVerticalPosition = pageArray[static_cast<size_t>(index)];
}

void LevelButtonScrollRectVertical::MoveToPage1(bool isOn) { MoveToPage(0, isOn); }
void LevelButtonScrollRectVertical::MoveToPage2(bool isOn) { MoveToPage(1, isOn); }
void LevelButtonScrollRectVertical::MoveToPage3(bool isOn) { MoveToPage(2, isOn); }
void LevelButtonScrollRectVertical::MoveToPage4(bool isOn) { MoveToPage(3, isOn); }
