// The window's events as the game reads them: keys, the mouse, the wheel and touches through the input; the
// focus through OnFocus and OnPause, pausing the frames; closing through the quit request.
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "tests/engine_window/WindowTest.h"

using namespace engine;

namespace {

// Each key goes through press, repeat and release in frames of its own, since GetKeyDown and
// GetKeyUp hold just for the frame in which the change arrived.
TEST_F(WindowTest, KeysReachTheInputByTheirLabels) {
    const struct {
        SDL_Keycode sdl;
        KeyCode key;
    } keys[] = {{SDLK_a, KeyCode::A},          {SDLK_z, KeyCode::Z},           {SDLK_5, KeyCode::Alpha5},
                {SDLK_F3, KeyCode::F3},        {SDLK_KP_0, KeyCode::Keypad0},  {SDLK_KP_7, KeyCode::Keypad7},
                {SDLK_UP, KeyCode::UpArrow},   {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_SPACE, KeyCode::Space},
                {SDLK_DELETE, KeyCode::Delete}, {SDLK_TAB, KeyCode::Tab},      {SDLK_BACKQUOTE, KeyCode::BackQuote}};
    for (const auto& k : keys) {
        Key(k.sdl, true);
        Frames(1);
        EXPECT_TRUE(Input::GetKeyDown(k.key)) << SDL_GetKeyName(k.sdl);
        Key(k.sdl, true, true);  // the keyboard's repeat is not a new press
        Frames(1);
        EXPECT_TRUE(Input::GetKey(k.key)) << SDL_GetKeyName(k.sdl);
        EXPECT_FALSE(Input::GetKeyDown(k.key)) << SDL_GetKeyName(k.sdl);
        Key(k.sdl, false);
        Frames(1);
        EXPECT_TRUE(Input::GetKeyUp(k.key)) << SDL_GetKeyName(k.sdl);
    }
}

TEST_F(WindowTest, ArrowsAndWasdAreTheMovementAxesAndSpaceJumps) {
    Key(SDLK_d, true);
    Key(SDLK_UP, true);
    Key(SDLK_SPACE, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // Both axes turn round within a single frame: the old keys go up before the opposite ones go
    // down, and the raw axes jump from 1 to -1 with nothing in between.
    Key(SDLK_d, false);
    Key(SDLK_UP, false);
    Key(SDLK_LEFT, true);
    Key(SDLK_s, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(WindowTest, TheMouseIsThePointerInScreenPixelsFromTheBottomLeft) {
    MouseMove(10, 20);
    Frames(1);
    // The position is the middle of the pixel, hence the half. SDL counts y from the top and the
    // input from the bottom, so 20 becomes kHeight - 20.5.
    EXPECT_EQ(Input::mousePosition(), Vector3(10.5f, kHeight - 20.5f, 0));
    MouseButton(40, 30, true);
    MouseButton(40, 30, true, SDL_BUTTON_RIGHT);
    MouseButton(40, 30, true, SDL_BUTTON_MIDDLE);
    Frames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(40.5f, kHeight - 30.5f, 0));
    // The input numbers the left button 0, the right 1 and the middle 2.
    for (int button : {0, 1, 2}) EXPECT_TRUE(Input::GetMouseButtonDown(button)) << button;
    // Just the left button goes up, so button 1 must still read as held below.
    MouseButton(40, 30, false);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Push(wheel);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    // The same event, still with y at 2, now says that the direction is flipped, so the input has
    // to turn the sign.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    Frames(1);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));
}

TEST_F(WindowTest, FingersAreTouchesAndTheMouseSdlMakesOfThemIsLeftOut) {
    // SDL gives finger positions as fractions of the window with y running down. The screen is 320
    // x 240 here, so (0.25, 0.5) becomes (80, 120), and (0.75, 0.25) becomes (240, 240 - 60) =
    // (240, 180).
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    };
    finger(SDL_FINGERDOWN, 900, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 901, 0.75f, 0.25f);
    SDL_Event made{};  // what SDL would make of the first finger for programs that read only the mouse
    made.type = SDL_MOUSEBUTTONDOWN;
    made.button.which = SDL_TOUCH_MOUSEID;
    // The right button is used so that the event can be told apart: button 0 goes down anyway
    // through the input's own pointer, so only button 1 would betray that the made-up event got
    // through.
    made.button.button = SDL_BUTTON_RIGHT;
    Push(made);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // SDL's finger ids, 900 and 901, are replaced by small ones counted from 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(80, 120));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(240, 180));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the input's own pointer follows the first finger";
    EXPECT_FALSE(Input::GetMouseButton(1));
    finger(SDL_FINGERMOTION, 900, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 901, 0.75f, 0.25f);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(160, 120));
    // A lifted finger is still listed for the frame in which it ended, and is gone from the next
    // one.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f);
    Frames(1);
    // Finger 900 is still down and keeps id 0, so the count is two again with the new finger 902
    // in the freed place.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1) << "a lifted finger's id is free again";
}

/// Records the focus and pause notices it gets.
class FocusLog : public Behaviour {
    ENGINE_COMPONENT(FocusLog, Behaviour)
public:
    void OnFocus(bool focus) override { events += focus ? "focus " : "blur "; }
    void OnPause(bool pause) override { events += pause ? "pause " : "resume "; }
    std::string events;
};

TEST_F(WindowTest, LosingTheFocusPausesTheGameUntilItComesBack) {
    auto* log = SceneObject::Create("log")->AddComponent<FocusLog>();
    Key(SDLK_w, true);
    // The window's own frame is called because the loss of focus is handled there, and the test is
    // about whether it lets a game frame run.
    Window::Frame();
    ASSERT_TRUE(Input::GetKey(KeyCode::W));
    const int frames = Time::frameCount();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Window::Frame();
    // The frame that sees the focus go tells the objects first that it is lost and then that the
    // game pauses; on the way back the focus also comes before the resume.
    EXPECT_EQ(log->events, "blur pause ");
    EXPECT_FALSE(Application::isFocused());
    // Longer than the 0.2 s allowed further down, so time that leaked from the pause into the next
    // frame would fail that check.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Window::Frame();
    EXPECT_EQ(Time::frameCount(), frames) << "no frame runs without the focus";
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Window::Frame();
    EXPECT_EQ(log->events, "blur pause focus resume ");
    EXPECT_EQ(Time::frameCount(), frames + 1);
    EXPECT_LT(Time::unscaledDeltaTime(), 0.2f) << "the time away is no frame's time";
    // No key-up event was pushed for W, so the release must come from the focus change itself.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W)) << "a key held when the focus went is let go";
}

TEST_F(WindowTest, ClosingTheWindowAsksTheApplicationToQuit) {
    int frames = 0;
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    // The result is false because the condition was not what ended the loop. The 100 frames and
    // the 5 seconds are there to stop it if the quit request does not.
    EXPECT_FALSE(Window::RunUntil([&] { return ++frames > 100; }, 5.0));
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_LE(frames, 3) << "the loop ends after the frame that saw the window close";
}

TEST_F(WindowTest, FramesFollowTheRealClockHeldToTheRateAsked) {
    // The rate asked for bounds the frames from above; a loaded machine only makes fewer.
    const struct {
        int vSync;
        int targetRate;
        double fastest;  ///< frames a second at most
    } rates[] = {{0, 20, 20.0},
                 {2, -1, Window::refreshRate() / 2.0},
                 {1, 10, static_cast<double>(Window::refreshRate())}};
    for (const auto& r : rates) {
        Screen::setVSyncCount(r.vSync);
        Application::setTargetFrameRate(r.targetRate);
        const double start = Time::RealtimeNow();
        const float gameStart = Time::unscaledTime();
        int frames = 0;
        // The condition counts the frames and is not meant to come true, so the half second ends
        // the loop.
        Window::RunUntil([&] { return ++frames > 1000; }, 0.5);
        const double took = Time::RealtimeNow() - start;
        EXPECT_GE(took, 0.5);
        // The two extra frames allow for those at the start and end of the span: at 20 a second
        // for 0.5 s, up to 12 frames pass.
        EXPECT_LE(frames, r.fastest * took + 2) << "vsync " << r.vSync << ", target " << r.targetRate;
        EXPECT_NEAR(Time::unscaledTime() - gameStart, took, 0.15) << "the game's clock is the real one";
    }
}

TEST_F(WindowTest, TheCursorSettingsHideAndLockThePointer) {
    Input::cursor.visible = false;
    // Pumping the events carries the cursor settings over to SDL without running a game frame, so
    // each change is followed by a pump before SDL is asked. SDL_QUERY reads the cursor's state
    // and leaves it alone.
    Window::PumpEvents();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Input::cursor.visible = true;
    Input::cursor.lockState = CursorLockMode::Confined;
    Window::PumpEvents();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Confining the pointer shows up as SDL's window grab, which must be given back once the lock
    // state is None.
    EXPECT_TRUE(SDL_GetWindowGrab(window));
    Input::cursor.lockState = CursorLockMode::None;
    Window::PumpEvents();
    EXPECT_FALSE(SDL_GetWindowGrab(window));
}

}  // namespace
