/*
 * Runs a water surface whose ripples are stepped by a timer and drawn through a normal texture.
 * OnCreate keeps the first instance and starts the timer; OnFirstFrame calls InitWater, which
 * builds the grid the ticks need. Splashes come from the pointer through OnFrame and checkInput,
 * or from other code through SplashOther and splashAtDead, and they all end in splashAtPoint. The
 * tick and the component share the field and the flags through shared pointers, and finished
 * pixels reach the texture by way of the main thread.
 */
#include "effects/Screenwater_UI.h"

#include "effects/RippleUpload.h"
#include "effects/ScreenNormalTex.h"
#include "effects/WaterInput.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Screenwater_UI);

namespace {

/// One tick: a step and its slope colours, then the upload of the finished pixels.
std::function<void()> MakeTick(std::shared_ptr<RippleField> field, std::shared_ptr<std::atomic<bool>> waterswitch,
                               std::shared_ptr<std::atomic<bool>> ok, std::shared_ptr<std::atomic<bool>> pending,
                               Handle<Screenwater_UI> self) {
    // Everything is captured by value, so the shared objects live as long as the tick does.
    // stillShown is the tick's own memory from one call to the next, hence mutable.
    return [=, stillShown = false]() mutable {
        if (!waterswitch->load(std::memory_order_acquire)) return;
        if (!field->Step()) return;
        // While ok is false the water goes on moving but no picture is sent.
        if (!ok->load(std::memory_order_acquire)) return;
        // Still water looks the same from tick to tick: once its picture is up, there is nothing to send.
        const bool still = field->still();
        if (still && stillShown) return;
        stillShown = still;
        // The texture is looked up when the upload runs, so one swapped by InitWater is picked up
        // and a destroyed component yields none.
        QueueRippleUpload(field, pending, [self] { return self ? self->norTex : nullptr; });
    };
}

}  // namespace

Screenwater_UI::Screenwater_UI(const Screenwater_UI& source)
    : Behaviour(source),
      material(source.material),
      column(source.column),
      row(source.row),
      modx(source.modx),
      mody(source.mody),
      splashForce(source.splashForce),
      mousekey(source.mousekey),
      waterswitch(source.waterswitch),
      reducetime(source.reducetime),
      ok(source.ok),
      colors(source.colors) {}

Screenwater_UI::~Screenwater_UI() { StopTimer(); }

void Screenwater_UI::OnCreate() {
    if (Instance) {
        // A second instance hands its switches, material and input mode to the living one, has it
        // rebuild its water, and removes its own object without starting a timer.
        Screenwater_UI* living = Instance;
        living->waterswitch = waterswitch.get();
        living->material = material;
        living->mousekey = mousekey;
        living->ok = ok.get();
        living->InitWater();
        DestroyImmediate(sceneObject());
        return;
    }
    Instance = this;
    if (material) material->SetTexture("_NorTex", norTex);
    KeepAcrossScenes(sceneObject());
    handler = MakeTick(field, waterswitch.shared(), ok.shared(), uploadPending_, Handle<Screenwater_UI>(this));
    t = std::make_unique<SystemTimer>(0.025, handler);
}

void Screenwater_UI::OnFirstFrame() {
    colors = Color(0.5f, 0.5f, 0.5f, 1.0f);
    InitWater();
}

void Screenwater_UI::InitWater() {
    int cols = ScreenNormalTex::screensize;
    // Pointer-driven water takes the grid with the screen's aspect, other water the square one.
    int rows = mousekey ? ScreenNormalTex::mathscreensize : ScreenNormalTex::screensize;
    norTex = mousekey ? ScreenNormalTex::norTexA : ScreenNormalTex::norTexB;
    std::vector<Color> pixels;
    if (norTex) {
        // The grid is the texture's: after a change of screen the count of lines may differ from its height.
        cols = norTex->width() - 1;
        rows = norTex->height() - 1;
        pixels = norTex->GetPixels();
    } else {
        // One pixel for each cell, borders included, which is the least that Build accepts.
        pixels.assign(static_cast<size_t>(cols + 1) * static_cast<size_t>(rows + 1), colors);
    }
    field->setSplashForce(splashForce);
    field->Build(cols, rows, std::move(pixels));
    if (material) material->SetTexture("_NorTex", norTex);
}

void Screenwater_UI::OnFrame() {
    if (!waterswitch) return;
    // The pause set by checkInput drains at 10 per second, so its 0.025 is used up after 0.0025
    // seconds of frame time.
    if (reducetime > 0.0f) reducetime -= 10.0f * Time::deltaTime();
    if (Input::GetMouseButton(0) && mousekey) checkInput();
}

void Screenwater_UI::checkInput() {
    if (!WaterInput::TouchSplashDue()) return;
    if (reducetime > 0.0f) return;
    WaterInput::PointerCell(*field, column, row);
    splashAtPoint(column, row);
    reducetime = 0.025f;
}

void Screenwater_UI::SplashOther(int x, int y) {
    // x and y are copies, so the caller's cell, such as modx and mody, keeps its unclamped value.
    field->ClampCell(x, y);
    splashAtPoint(x, y);
}

void Screenwater_UI::splashAtDead(float a, float b) {
    if (!waterswitch) return;
    WaterInput::ScreenCell(*field, a, b, modx, mody);
    SplashOther(modx, mody);
    Log::Info("iiiiiiiiiiiiiiiiiiii");
}

void Screenwater_UI::splashAtPoint(int x, int y) {
    // The same force is stamp height and colour divisor, so a height difference of one full splash
    // maps to a slope of 1 at any force.
    field->setSplashForce(splashForce);
    field->Splash(x, y, splashForce);
}

void Screenwater_UI::OnDestroy() { StopTimer(); }

void Screenwater_UI::StopTimer() {
    // Both OnDestroy and the destructor come here; the second call finds no timer and returns.
    if (!t) return;
    t->Stop();
    t.reset();
    handler = nullptr;
}
