/*
 * Keeps one target scroll position and eases the view toward it on each frame unless a drag is in
 * progress. The page methods set the target directly, and the end of a drag sets it to the page
 * nearest to where the view was left. Vset decides both the axis used and the order of the page
 * positions.
 */
#include "game/LevelButtonScrollRect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "game/PageSnap.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(LevelButtonScrollRect);

void LevelButtonScrollRect::DeclareMethods(MethodTable<LevelButtonScrollRect>& methods) {
    methods.Add("MoveToPage1", &LevelButtonScrollRect::MoveToPage1);
    methods.Add("MoveToPage2", &LevelButtonScrollRect::MoveToPage2);
    methods.Add("MoveToPage3", &LevelButtonScrollRect::MoveToPage3);
    methods.Add("MoveToPage4", &LevelButtonScrollRect::MoveToPage4);
}

void LevelButtonScrollRect::OnFirstFrame() {
    // Vertical position 1 is the top, so the order is reversed to put page 1 there.
    if (Vset)
        pageArray = {1.0f, 0.66666f, 0.33333f, 0.0f};
    else
        pageArray = {0.0f, 0.33333f, 0.66666f, 1.0f};
    scrollRect = GetComponent<ScrollRect>();
    MoveToPage1(true);
}

// Callers check scrollRect first; it is used here without a test.
float LevelButtonScrollRect::position() const {
    return Vset ? scrollRect->verticalNormalizedPosition() : scrollRect->horizontalNormalizedPosition();
}

void LevelButtonScrollRect::OnFrame() {
    if (isDraging || !scrollRect) return;
    // Moves a share of the remaining distance: with smoothing 4 and a frame of 0.02 s, 8% of it,
    // so the glide slows as it nears the page.
    float next = Maths::Lerp(position(), targetHorizontalPosition, Time::deltaTime() * smoothing);
    if (Vset)
        scrollRect->setVerticalNormalizedPosition(next);
    else
        scrollRect->setHorizontalNormalizedPosition(next);
}

void LevelButtonScrollRect::OnBeginDrag(const PointerEventData&) { isDraging = true; }

void LevelButtonScrollRect::OnEndDrag(const PointerEventData&) {
    isDraging = false;
    if (!scrollRect) return;
    int page = NearestPage(pageArray, position());
    targetHorizontalPosition = pageArray[static_cast<size_t>(page)];
    ShowPage(toggleArray, page);
}

void LevelButtonScrollRect::MoveToPage(int index, bool isOn) {
    if (isOn) targetHorizontalPosition = pageArray[static_cast<size_t>(index)];
}

void LevelButtonScrollRect::MoveToPage1(bool isOn) { MoveToPage(0, isOn); }
void LevelButtonScrollRect::MoveToPage2(bool isOn) { MoveToPage(1, isOn); }
void LevelButtonScrollRect::MoveToPage3(bool isOn) { MoveToPage(2, isOn); }
void LevelButtonScrollRect::MoveToPage4(bool isOn) { MoveToPage(3, isOn); }
