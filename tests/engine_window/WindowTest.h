#pragma once
// A window of 320 x 240 on a private X display, its events pushed into SDL's queue and its frames run on the
// virtual clock (Window::Frame, the real clock, where a test says so).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/window/Window.h"
#include "tests/support/RuntimeTest.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestDisplay.h"

class WindowTest : public RuntimeTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Input::Reset();
        if (const std::string& why = TestDisplay::Ensure(); !why.empty()) GTEST_SKIP() << why;
        std::string error;
        ASSERT_TRUE(engine::Window::Open({"test", kWidth, kHeight}, error)) << error;
        window = SDL_GL_GetCurrentWindow();
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        engine::Window::Close();
        RuntimeTest::TearDown();
    }

    /// The window's events, then `n` frames of `dt` on the virtual clock.
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            engine::Window::PumpEvents();
            engine::Runtime::Frame(dt);
        }
    }

    void Push(SDL_Event event) { sdl_events::Push(window, event); }
    void Key(SDL_Keycode key, bool down, bool repeat = false) { sdl_events::Key(window, key, down, repeat); }
    void MouseMove(int x, int y) { sdl_events::MouseMove(window, x, y); }
    void MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
        sdl_events::MouseButton(window, x, y, down, button);
    }
    void WindowEvent(Uint8 what) { sdl_events::WindowEvent(window, what); }

    SDL_Window* window = nullptr;
};
