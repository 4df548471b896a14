/*
 * Presents the renderer's finished image in an SDL window through the GL context this object owns.
 * Present syncs the swap interval, fits the image with ScreenFit, blits it to the window's own
 * framebuffer and swaps.
 */
#include "engine/window/WindowContext.h"

#include <SDL.h>

#include "engine/core/Screen.h"
#include "engine/render/GlApi.h"
#include "engine/window/ScreenFit.h"

namespace engine {

// Deletes the context alone; the window is not destroyed here.
WindowContext::~WindowContext() { SDL_GL_DeleteContext(glContext_); }

bool WindowContext::MakeCurrent(std::string& error) {
    if (SDL_GL_MakeCurrent(window_, glContext_) == 0) return true;
    error = std::string("SDL_GL_MakeCurrent failed: ") + SDL_GetError();
    return false;
}

void* WindowContext::Lookup(const char* name) { return SDL_GL_GetProcAddress(name); }

void WindowContext::ApplyVSync() {
    int wanted = Screen::vSyncCount();
    if (wanted == appliedVSync_) return;
    // Recorded before the attempt, so a refused interval is not retried on every frame.
    appliedVSync_ = wanted;
    // A driver that refuses every second refresh still waits for each; the window's frame loop holds the frames
    // to the count asked for either way.
    if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted > 1) SDL_GL_SetSwapInterval(1);
}

void WindowContext::Present(unsigned framebuffer, int width, int height) {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return;
    ApplyVSync();
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    ScreenFit fit = ScreenFit::Of(width, height, drawableWidth, drawableHeight);
    // A 540x960 image in a 1080x960 area keeps scale 1 but sits at x 270, so the offsets must be
    // tested too.
    const bool exact = fit.width == static_cast<float>(width) && fit.height == static_cast<float>(height) &&
                       fit.x == 0.0f && fit.y == 0.0f;
    // An enabled scissor test would clip both the clear and the blit.
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, drawableWidth, drawableHeight);
    if (!exact) {
        // The blit leaves the bars beside the image untouched, so they are cleared to black first.
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl::BlitFramebuffer(0, 0, width, height, static_cast<GLint>(fit.x), static_cast<GLint>(fit.y),
                        static_cast<GLint>(fit.x + fit.width), static_cast<GLint>(fit.y + fit.height),
                        GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
