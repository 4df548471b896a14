#pragma once
#include <functional>

namespace engine {

/// Services that sit beside the frame loop (input, web requests) register here to run at fixed points of every
/// frame. Callbacks run on the main thread in the order they were added.
class FrameHooks {
public:
    enum class Point {
        FrameStart,   ///< before the fixed steps: input edges advance, finished web requests complete
        PhysicsStep,  ///< in each fixed step, after every OnFixedStep: the built-in physics steps and reports
        Render,       ///< after OnLateFrame: cameras render
        GUIBegin,     ///< before the OnGuiPass pass
        GUIEnd,       ///< after the OnGuiPass pass
        FrameEnd,     ///< after deferred destroys and scene activation
        Reset,        ///< the runtime is being reset (tests): services drop their state
    };

    /// Returns an id for Remove.
    static int Add(Point point, std::function<void()> callback);
    static void Remove(int id);
    static void Run(Point point);
};

}  // namespace engine
