#pragma once
// A window of 320 x 240 on a private X display, its events pushed into SDL's queue and its frames run on the
// virtual clock (Window::Frame, the real clock, where a test says so).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/window/Window.h"
#include "tests/support/RuntimeTest.h"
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

    void Push(SDL_Event event) {
        if (event.type >= SDL_KEYDOWN && event.type < SDL_JOYAXISMOTION) event.key.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&event);
    }
    void Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        Push(e);
    }
    /// Window coordinates: pixels from the top left.
    void MouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    void MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void WindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }

    SDL_Window* window = nullptr;
};
