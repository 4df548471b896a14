#pragma once
#include <atomic>
#include <memory>

#include "effects/RippleField.h"
#include "effects/SharedFlag.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

/// The water ripples as a camera image effect: a field with a texture of its own, stepped by a worker loop every
/// 25 ms and splashed by screen touches; after the camera has rendered, the image is copied through `material`,
/// which reads the slopes as "_NorTex". Disabling it ends the worker for good: enabled again, it shows the last
/// uploaded texture.
class Screenwater_int : public engine::Behaviour {
    ENGINE_COMPONENT(Screenwater_int, engine::Behaviour)
public:
    Screenwater_int() = default;
    /// A copy takes the settings; its field, worker and texture are its own.
    Screenwater_int(const Screenwater_int& source);
    ~Screenwater_int() override;

    /// The image-effect material; without it the image is copied unchanged.
    std::shared_ptr<engine::Material> material;
    engine::Color colors;
    /// The height arrays, the pixels and which array is stepped next; shared with the worker.
    std::shared_ptr<RippleField> field = std::make_shared<RippleField>();
    int column = 0;
    int row = 0;
    /// Columns of the grid.
    int screensize = 128;
    int modx = 0;
    int mody = 0;
    int splashForce = 1000;
    /// Stepping on (read by the worker).
    SharedFlag waterswitch{true};
    float reducetime = 5.0f;
    /// The worker keeps running while set.
    SharedFlag ok{true};
    /// Null until the first frame.
    std::shared_ptr<engine::Texture2D> norTex;

    /// With `waterswitch`: splashes at the cell under the screen point (a, b) in pixels.
    void splashAtDead(float a, float b);
    /// The worker loop: while `ok`, a step and an upload (with `waterswitch`), then 25 ms of sleep.
    void muti();
    /// The worker loop has been started and has not ended yet.
    bool workerRunning() const { return worker_ && !worker_->isDone(); }

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnImageRendered(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    bool hasImageRendered() const override { return true; }

private:
    int MathScreen(int width) const;
    void splashAtPoint(int x, int y);
    void checkInput();
    /// Ends the worker and waits for it.
    void StopWorker();

    std::shared_ptr<std::atomic<bool>> uploadPending_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<engine::BackgroundJob> worker_;
    /// This component as the worker's uploads name it (made on the main thread before the worker starts).
    engine::Handle<Screenwater_int> self_;
};
