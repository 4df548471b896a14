#pragma once
// A window on a private X display whose frames run on the real clock, as the programs run them, with input
// pushed into SDL's event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/window/Window.h"
#include "tests/support/RuntimeTest.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestDisplay.h"

class LiveWindowTest : public RuntimeTest {
protected:
    void Open(int width, int height) {
        engine::Input::Reset();
        if (const std::string& why = TestDisplay::Ensure(); !why.empty()) GTEST_SKIP() << why;
        std::string error;
        ASSERT_TRUE(engine::Window::Open({"live", width, height}, error)) << error;
        window = SDL_GL_GetCurrentWindow();
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        engine::Window::Close();
        RuntimeTest::TearDown();
    }

    /// Frames on the real clock until `done`, for at most `seconds`; network replies come in between.
    static bool RunUntil(const std::function<bool()>& done, double seconds) {
        return engine::Window::RunUntil(
            [&] {
                engine::WebRequest::Poll(0);
                return done();
            },
            seconds);
    }
    static void RunFor(double seconds) { RunUntil([] { return false; }, seconds); }

    /// Where the UI element at `path` is drawn, in window pixels from the top left.
    static SDL_Point WindowPoint(const std::string& path) {
        engine::SceneObject* go = engine::SceneObject::Find(path);
        EXPECT_TRUE(go) << path;
        if (!go) return {0, 0};
        engine::Transform* top = go->transform();
        while (top->parent()) top = top->parent();
        auto* canvas = top->sceneObject()->GetComponent<engine::Canvas>();
        engine::Vector2 at = engine::CanvasLayout::Centre(*go, {top->position(), canvas->scaleFactor(), 1.0f});
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
    }
    /// A press and release of the mouse's left button on the element at `path`.
    void Click(const std::string& path) {
        SDL_Point at = WindowPoint(path);
        sdl_events::MouseMove(window, at.x, at.y);
        sdl_events::MouseButton(window, at.x, at.y, true);
        RunFor(0.15);
        sdl_events::MouseButton(window, at.x, at.y, false);
        RunFor(0.15);
    }
    /// A key held for `seconds`.
    void Hold(SDL_Keycode key, double seconds) {
        sdl_events::Key(window, key, true);
        RunFor(seconds);
        sdl_events::Key(window, key, false);
        RunFor(0.1);
    }

    SDL_Window* window = nullptr;
};
