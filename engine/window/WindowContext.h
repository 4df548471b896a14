#pragma once
#include <string>

#include "engine/render/RenderContext.h"

struct SDL_Window;

namespace engine {

/// The renderer's context in a window: the OpenGL 3.3 core context of an SDL window. Present copies the screen
/// image into the window's back buffer (scaled to fit, at its own aspect, when the window's size differs) and
/// swaps it in, after applying the vertical-sync count the screen settings ask for.
class WindowContext final : public RenderContext {
public:
    /// Takes over `glContext`, made for `window`.
    WindowContext(SDL_Window* window, void* glContext) : window_(window), glContext_(glContext) {}
    ~WindowContext() override;
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    bool MakeCurrent(std::string& error) override;
    void* Lookup(const char* name) override;
    void Present(unsigned framebuffer, int width, int height) override;

private:
    void ApplyVSync();

    SDL_Window* window_;
    void* glContext_;
    int appliedVSync_ = -1;
};

}  // namespace engine
