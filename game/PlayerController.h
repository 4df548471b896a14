#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"

/// A first-person walker for keyboard and mouse: the movement axes walk, the mouse looks around, "Jump" (or the
/// secondary mouse button) jumps, Shift switches between walking and running pace, and the cursor is locked to
/// the window while playing (Escape frees it, a mouse-button release locks it again).
class PlayerController : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerController, engine::Behaviour)
public:
    PlayerController() = default;
    PlayerController(const PlayerController&) = default;

    static void DeclareMethods(engine::MethodTable<PlayerController>& methods);

    /// The character controller on the same object, found before the first frame.
    engine::Handle<engine::CharacterController> controller;
    float nspeed = 0.0f;
    float sensitivity = 5.0f;
    float stepSpeed = 10.0f;
    float runSpeed = 20.0f;
    /// Running is the normal pace; Shift then walks.
    bool run = true;
    bool lockCursor = true;
    bool m_cursorIsLocked = true;
    /// Upward speed given by a jump.
    float power = 8.0f;
    float gravity = 10.0f;
    /// Vertical motion state (only y changes).
    engine::Vector3 moveDirection;
    float minimumY = -70.0f;
    float maximumY = 70.0f;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    /// Current walking speed; 0 until the first frame has chosen the pace.
    float speed = 0.0f;
    /// The first camera on the object or below it; without one the walker does not look around.
    engine::Handle<engine::Transform> myCamera;
    /// The latest walk displacement per second.
    engine::Vector3 movement;

    /// Runs the cursor-lock step when `lockCursor` is set.
    void UpdateCursorLock();
    void Look();
    void Jump();
    void InternalLockUpdate();

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Walk();
    void ChoosePace();
};
