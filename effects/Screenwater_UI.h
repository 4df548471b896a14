#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include "effects/RippleField.h"
#include "effects/SharedFlag.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

/// The ripple field of the play scenes' water material. One instance lives for the whole run: it steps its field
/// every 25 ms on a system timer's thread and has the main thread upload the slope colours into one of
/// ScreenNormalTex's textures, which the material reads as "_NorTex". With `mousekey` the grid follows the
/// screen's aspect ratio and screen touches splash it; otherwise it is square. A later instance (a new scene's
/// copy) hands its settings to the living one, which restarts flat, and removes its own object.
class Screenwater_UI : public engine::Behaviour {
    ENGINE_COMPONENT(Screenwater_UI, engine::Behaviour)
public:
    Screenwater_UI() = default;
    /// A copy takes the settings; its field, timer and texture are its own.
    Screenwater_UI(const Screenwater_UI& source);
    ~Screenwater_UI() override;

    /// The water material; may be null.
    std::shared_ptr<engine::Material> material;
    /// Cell of the last touch splash.
    int column = 0;
    int row = 0;
    /// Cell of the last splashAtDead.
    int modx = 0;
    int mody = 0;
    /// Height added per cell by a splash, and divisor of the slopes.
    int splashForce = 1000;
    /// Screen-aspect grid and screen touches.
    bool mousekey = true;
    /// Stepping and splashing on (read by the stepping thread).
    SharedFlag waterswitch{true};
    /// Splash rate limiter: touches splash only once it is 0 or less.
    float reducetime = 5.0f;
    /// Uploads on (read by the stepping thread).
    SharedFlag ok{true};
    /// The texture in use; null until the grid is built (or without a ScreenNormalTex).
    std::shared_ptr<engine::Texture2D> norTex;
    static inline engine::Handle<Screenwater_UI> Instance;
    /// Scratch colour: the pixels of a grid built without a texture.
    engine::Color colors;
    /// The height arrays, the pixels and which array is stepped next; shared with the timer's thread.
    std::shared_ptr<RippleField> field = std::make_shared<RippleField>();
    /// The 25 ms timer; only the living instance has one.
    std::unique_ptr<engine::SystemTimer> t;
    /// Its tick.
    std::function<void()> handler;

    /// (Re)builds the grid on the texture `mousekey` selects; the field restarts flat.
    void InitWater();
    /// Splashes at the cell, kept where the stamp stays on the grid; no rate limit, no switch test.
    void SplashOther(int column, int row);
    /// With `waterswitch`: splashes at the cell under the screen point (a, b) in pixels.
    void splashAtDead(float a, float b);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void splashAtPoint(int x, int y);
    void checkInput();
    /// Stops the timer and waits for a running tick.
    void StopTimer();

    std::shared_ptr<std::atomic<bool>> uploadPending_ = std::make_shared<std::atomic<bool>>(false);
};
