#pragma once
#include <memory>
#include <string>

namespace engine {

/// Where the renderer's OpenGL 3.3 core context comes from: headless through EGL by default, or a window's
/// context plugged in before the first draw. The renderer draws every camera and the screen into framebuffers of
/// its own; Present hands the finished screen image to whatever shows it.
class RenderContext {
public:
    virtual ~RenderContext() = default;

    /// Makes the context current on the calling (main) thread; false with `error` set when it cannot.
    virtual bool MakeCurrent(std::string& error) = 0;
    /// The address of a GL entry point, or null.
    virtual void* Lookup(const char* name) = 0;
    /// Shows the screen image held by `framebuffer` (width x height pixels). Headless, there is nothing to show.
    virtual void Present(unsigned framebuffer, int width, int height) = 0;

    /// Replaces the context the renderer uses; only before the first draw: a later call is refused (false, with
    /// an error logged) and the context is dropped.
    static bool Install(std::unique_ptr<RenderContext> context);
};

}  // namespace engine
