/*
 * Switches between animated panels, with m_Open holding the current one. OpenPanel closes the
 * previous panel through CloseCurrent, which starts a routine that waits for the closing animation
 * before it deactivates the object.
 */
#include "online/VornaDemoPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace online {

void VornaDemoPanel::OnEnable() {
    if (initiallyOpen) OpenPanel(initiallyOpen.get());
}

void VornaDemoPanel::OpenPanel(engine::Animator* anim) {
    // Reopening the current panel must do nothing, otherwise CloseCurrent would start closing it.
    if (!anim || m_Open.get() == anim) return;
    anim->sceneObject()->SetActive(true);
    anim->transform()->SetAsLastSibling();
    CloseCurrent();
    m_Open = anim;
    anim->SetBool(OpenParameter, true);
}

void VornaDemoPanel::CloseCurrent() {
    engine::Animator* open = m_Open.get();
    m_Open = nullptr;
    if (!open) return;
    open->SetBool(OpenParameter, false);
    StartRoutine(DisableWhenClosed(open));
}

engine::Routine VornaDemoPanel::DisableWhenClosed(engine::Handle<engine::Animator> anim) {
    for (;;) {
        // Tested again every frame, because the animator may vanish or be reopened during the
        // wait.
        if (!anim || anim->GetBool(OpenParameter)) co_return;
        if (anim->IsInState(ClosedState)) break;
        co_await engine::NextFrame{};
    }
    anim->sceneObject()->SetActive(false);
}

}  // namespace online
