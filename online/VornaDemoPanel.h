#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace online {

/// Opens and closes UI panels through their animators: one panel is open at a time. Opening a panel activates
/// its object, brings it to the front, closes the open one and sets the animator flag "Open"; closing clears the
/// flag and deactivates the panel once its animator is in the state "Closed".
class VornaDemoPanel : public engine::Behaviour {
    ENGINE_COMPONENT(VornaDemoPanel, engine::Behaviour)
public:
    static constexpr const char* OpenParameter = "Open";
    static constexpr const char* ClosedState = "Closed";

    /// Opened when the component is enabled; may be null.
    engine::Handle<engine::Animator> initiallyOpen;

    /// Null while no panel is open.
    engine::Animator* openPanel() const { return m_Open.get(); }

    void OnEnable() override;
    virtual void OpenPanel(engine::Animator* anim);
    virtual void CloseCurrent();

protected:
    VornaDemoPanel() = default;
    VornaDemoPanel(const VornaDemoPanel&) = default;

    engine::Handle<engine::Animator> m_Open;

private:
    /// Ends without deactivating when the panel is opened again before it has closed.
    engine::Routine DisableWhenClosed(engine::Handle<engine::Animator> anim);
};

}  // namespace online
