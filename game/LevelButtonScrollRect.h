#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

/// A four-page scroll view that glides to the selected page and, after a drag, snaps to the nearest page and
/// switches that page's indicator toggle on. Horizontal unless `Vset`.
class LevelButtonScrollRect : public engine::Behaviour,
                              public engine::IBeginDragHandler,
                              public engine::IEndDragHandler {
    ENGINE_COMPONENT(LevelButtonScrollRect, engine::Behaviour)
public:
    LevelButtonScrollRect() = default;
    LevelButtonScrollRect(const LevelButtonScrollRect&) = default;

    static void DeclareMethods(engine::MethodTable<LevelButtonScrollRect>& methods);

    engine::Handle<engine::ScrollRect> scrollRect;
    bool Vset = false;
    float smoothing = 4.0f;
    /// Normalised scroll positions of pages 1 to 4.
    std::array<float, 4> pageArray{};
    /// One indicator per page, in page order.
    std::vector<engine::Handle<engine::Toggle>> toggleArray;
    float targetHorizontalPosition = 0.0f;
    bool isDraging = false;

    /// When `isOn`, the view glides to that page; otherwise nothing.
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
    float position() const;
};
