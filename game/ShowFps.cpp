/*
 * A routine started at the first frame measures the rate and stores it as text, which OnFrame
 * copies to the label each frame. The routine's handle is kept so OnDestroy can stop it.
 */
#include "game/ShowFps.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ShowFps);

void ShowFps::DeclareMethods(MethodTable<ShowFps>& methods) {
    methods.Add("quick", &ShowFps::quick);
    methods.Add("FPS", &ShowFps::FPS);
}

void ShowFps::OnFirstFrame() { Ct = StartRoutine(FPS()); }

void ShowFps::quick() { Application::Quit(); }

Routine ShowFps::FPS() {
    for (;;) {
        int frames = Time::frameCount();
        float started = Time::realtimeSinceStartup();
        // The wait may overrun, so the rate uses the real time elapsed: 63 frames in 1.05 s read
        // as 60.
        co_await WaitSeconds{frequency};
        float seconds = Time::realtimeSinceStartup() - started;
        // A clock that did not move gives no rate; the previous readout stays.
        if (seconds > 0.0f) {
            float rate = static_cast<float>(Time::frameCount() - frames) / seconds;
            fps = "FPS: " + std::to_string(Maths::RoundToInt(rate));
        }
    }
}

void ShowFps::OnFrame() {
    if (tt) tt->text = fps;
}

void ShowFps::OnDestroy() {
    if (Ct) StopRoutine(Ct);
}
