/*
 * Declares a scroll view whose page choice is held as a single target position: the page methods
 * and the end of a drag write it, and the frame callback moves the view to it. One page index
 * serves both pageArray and toggleArray, so the two must keep the same order.
 */
#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

/// The vertical twin of LevelButtonScrollRect: page 1 at the bottom, page 4 at the top.
class LevelButtonScrollRectVertical : public engine::Behaviour,
                                      public engine::IBeginDragHandler,
                                      public engine::IEndDragHandler {
    ENGINE_COMPONENT(LevelButtonScrollRectVertical, engine::Behaviour)
public:
    LevelButtonScrollRectVertical() = default;
    LevelButtonScrollRectVertical(const LevelButtonScrollRectVertical&) = default;

    static void DeclareMethods(engine::MethodTable<LevelButtonScrollRectVertical>& methods);

    engine::Handle<engine::ScrollRect> scrollRect;
    // Share of the remaining distance covered per second of frame time; larger values glide
    // faster.
    float smoothing = 4.0f;
    std::array<float, 4> pageArray{0.0f, 0.33333f, 0.66666f, 1.0f};
    std::vector<engine::Handle<engine::Toggle>> toggleArray;
    // Starts at page 1's entry in pageArray; a change to that entry needs the same change here.
    float targetVerticalPosition = 0.0f;
    bool isDraging = false;

    void MoveToPage1(bool isOn);
    void MoveToPage2(bool isOn);
    void MoveToPage3(bool isOn);
    void MoveToPage4(bool isOn);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;

private:
    void MoveToPage(int index, bool isOn);
};
