#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class Object;

/// The frame loop. Time is virtual: a headless run or a test sets the frame time and runs frames; nothing sleeps.
///
/// One frame:
///  0. frame-start hooks (input edges, finished web requests), then the main-thread dispatcher queue;
///  1. fixed steps while the accumulated time allows: pending OnFirstFrames, every OnFixedStep, one built-in
///     physics step with its trigger and collision callbacks, then routines waiting for the fixed step;
///  2. pending OnFirstFrames, every OnFrame, routines waiting a frame, seconds, a predicate or an async operation,
///     then timed calls (CallLater, CallRepeating) that are due;
///  3. pending OnFirstFrames, every OnLateFrame;
///  4. rendering: cameras by depth (OnCameraBegin, OnBeforeRender of what the camera sees, command buffers, the
///     image-effect chain of OnImageRendered, OnCameraEnd);
///  5. the GUI pass: every OnGuiPass;
///  6. routines waiting for the end of the frame; deferred destroys; scene loads; frame-end hooks.
///
/// Lifecycle: adding a component to an active object, or activating an object, runs OnCreate and then OnEnable of
/// each component at once (OnCreate once, for components whose object is active even when the component is
/// disabled). OnFirstFrame runs once, before the component's first OnFixedStep, OnFrame or OnLateFrame and before
/// any timed call scheduled in OnEnable. Disabling runs OnDisable; Destroy takes effect at the end of the frame
/// and DestroyImmediate at once; an enabled component's OnDisable runs before its OnDestroy. OnQuit runs when the
/// application shuts down. Components are called in the order they were added, across objects.
class Runtime {
public:
    /// Runs one frame of `deltaTime` seconds of real (unscaled) time.
    static void Frame(float deltaTime);
    static void RunFrames(int count, float deltaTime = 1.0f / 60.0f);
    /// Runs frames of `deltaTime` until `seconds` of unscaled time have passed.
    static void RunFor(float seconds, float deltaTime = 1.0f / 60.0f);
    /// Runs frames until `done` returns true or `maxFrames` have run; returns whether `done` became true.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames, float deltaTime = 1.0f / 60.0f);

    /// Sends OnQuit to every component, then destroys every object.
    static void Shutdown();
    /// Destroys every object and scene and resets time, scenes and the scheduler: a fresh runtime for a test.
    static void Reset();

    /// True inside a frame's fixed steps.
    static bool inFixedStep();

    // Used by the runtime's own classes.
    static void RegisterComponent(Component* c);
    static void RegisterObject(std::unique_ptr<SceneObject> go);
    static void QueueFirstFrame(Component* c);
    static void RunPendingFirstFrames();
    static const std::vector<SceneObject*>& allObjects();
    /// Objects kept out of the scenes (template originals).
    static bool isHidden(const SceneObject* go);
    static std::vector<Component*> allComponents();
};

}  // namespace engine
