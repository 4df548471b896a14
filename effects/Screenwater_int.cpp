/*
 * Draws the camera image through a ripple texture that a background worker keeps up to date. The
 * first frame builds the field and starts the worker, which steps it and queues uploads, while the
 * main thread turns touches into splashes on the same field. The main thread steers the loop
 * through `ok` and `waterswitch`, and must join it before this object goes away because the loop
 * runs on its members.
 */
#include "effects/Screenwater_int.h"

#include <chrono>
#include <thread>

#include "effects/RippleUpload.h"
#include "effects/ScreenNormalTex.h"
#include "effects/WaterInput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Screenwater_int);

// The pending-upload flag and the handle are left out too: the copy has nothing queued and names
// itself only at its own first frame.
Screenwater_int::Screenwater_int(const Screenwater_int& source)
    : Behaviour(source),
      material(source.material),
      colors(source.colors),
      column(source.column),
      row(source.row),
      screensize(source.screensize),
      modx(source.modx),
      mody(source.mody),
      splashForce(source.splashForce),
      waterswitch(source.waterswitch),
      reducetime(source.reducetime),
      ok(source.ok) {}

Screenwater_int::~Screenwater_int() { StopWorker(); }

int Screenwater_int::MathScreen(int width) const { return ScreenNormalTex::MathScreen(width); }

void Screenwater_int::OnFirstFrame() {
    const int cols = screensize;
    const int rows = MathScreen(cols);
    norTex = std::make_shared<Texture2D>(cols + 1, rows + 2);
    norTex->name = "Screenwater_int";
    colors = Color(0.5f, 0.5f, 0.5f, 1.0f);
    field->setSplashForce(splashForce);
    field->Build(cols, rows, norTex->GetPixels());
    self_ = this;
    // Started last, so the loop finds the built field, the texture and the handle in place.
    worker_ = BackgroundWorkers::Run([this] { muti(); });
}

void Screenwater_int::muti() {
    while (ok) {
        // The callback holds a copy of the handle instead of `this`, and yields a null texture
        // once the handle is empty.
        if (waterswitch && field->Step())
            QueueRippleUpload(field, uploadPending_, [self = self_] { return self ? self->norTex : nullptr; });
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

void Screenwater_int::OnFrame() {
    // Falls by 10 a second, so the initial 5.0 holds touches back for the first half second.
    if (reducetime > 0.0f) reducetime -= 10.0f * Time::deltaTime();
    checkInput();
}

void Screenwater_int::checkInput() {
    if (!WaterInput::TouchSplashDue()) return;
    if (reducetime > 0.0f) return;
    WaterInput::PointerCell(*field, column, row);
    splashAtPoint(column, row);
    reducetime = 0.025f;
}

void Screenwater_int::splashAtDead(float a, float b) {
    if (!waterswitch) return;
    WaterInput::ScreenCell(*field, a, b, modx, mody);
    int x = modx;
    int y = mody;
    // Clamps copies, so `modx` and `mody` keep the cell as it was computed.
    field->ClampCell(x, y);
    splashAtPoint(x, y);
    Log::Info("iiiiiiiiiiiiiiiiiiii");
}

void Screenwater_int::splashAtPoint(int x, int y) {
    field->setSplashForce(splashForce);
    field->Splash(x, y, splashForce);
}

void Screenwater_int::OnImageRendered(RenderTexture* source, RenderTexture* destination) {
    if (!material) {
        Graphics::Blit(source, destination);
        return;
    }
    material->SetTexture("_NorTex", norTex);
    Graphics::Blit(source, destination, material.get());
}

void Screenwater_int::OnDisable() { ok = false; }

void Screenwater_int::OnDestroy() { StopWorker(); }

// Clearing `ok` first is what lets the join return; the wait can include the rest of a 25 ms
// sleep. A second call finds no worker and only clears the flag again.
void Screenwater_int::StopWorker() {
    ok = false;
    if (worker_) worker_->Join();
    worker_.reset();
}
