/*
 * Renders cameras, either all of them once per frame through the frame hooks or a single one on
 * request. A render runs in fixed order: begin hooks, culling, per-object hooks, the draw queues
 * with command buffers between them, the image-effect chain, end hooks. Scene code runs at many of
 * these points and may destroy objects, change lists or render another camera, so work lists hold
 * handles and the borrowed lists are kept per nesting level. The current camera, the active render
 * texture and the screen-wanted flag are shared state that a render saves on entry and puts back
 * on exit.
 */
#include "engine/render/CameraRender.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderContext.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/GpuDraw.h"
#include "engine/render/RendererDraw.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// Returns a reference so that callers can assign it; a nested render sets it and later restores
// the outer camera.
Camera*& currentCamera() {
    static Camera* camera = nullptr;
    return camera;
}

// Logs what a hook throws and carries on. An exception passing through Render would skip the
// restoring at its end and leave this camera current.
template <class F>
void Guarded(F&& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    } catch (...) {
        Log::Exception("unknown exception");
    }
}

/// A list borrowed for the length of a call and kept, with its room, for the next one: renders nest (a hook may
/// render another camera), so each level of nesting has lists of its own.
template <class T>
class Scratch {
public:
    Scratch() : list_(Borrow()) {}
    ~Scratch() {
        list_.clear();
        // Levels are given back in reverse order of borrowing, which holds as long as instances
        // are local variables.
        --depth();
    }
    // A copy would share the list and lower the depth a second time.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    static size_t& depth() {
        static size_t d = 0;
        return d;
    }
    static std::vector<T>& Borrow() {
        // Held by pointer, because adding a level may move the outer vector's elements while outer
        // instances still refer to their lists. Each element type has its own lists and depth.
        static std::vector<std::unique_ptr<std::vector<T>>> lists;
        if (depth() == lists.size()) lists.push_back(std::make_unique<std::vector<T>>());
        return *lists[depth()++];
    }
    std::vector<T>& list_;
};

/// Calls `hook` on each component of `go` that `wanted` accepts, through handles: a hook may destroy others.
template <class Wanted, class Hook>
void EachComponent(SceneObject* go, Wanted&& wanted, Hook&& hook) {
    // Collected before the first call, since a hook may change the object's component list. A
    // component added by a hook is not called in this pass, and one destroyed by a hook reads as
    // null below.
    Scratch<Handle<Component>> targets;
    for (const auto& c : go->components())
        if (c->alive() && wanted(*c)) targets->emplace_back(c.get());
    for (auto& h : *targets)
        if (Component* c = h.get()) Guarded([&] { hook(*c); });
}

bool Running(const Component& c) { return c.enabledInLifecycle(); }

/// Whether `r` draws this frame at all (before the camera's own tests).
bool Drawn(Renderer& r) {
    if (!r.enabled() || !r.created()) return false;
    SceneObject* go = r.sceneObject();
    return go->activeInHierarchy() && !Runtime::isHidden(go);
}

void VisibleRenderers(const Camera& camera, const Matrix4x4& viewProjection, std::vector<Handle<Renderer>>& out) {
    out.clear();
    for (auto* entry : Registry<Renderer>::all()) {
        Renderer* r = entry->self();
        if (!Drawn(*r)) continue;
        // Layer 3 is tested against mask value 8. The & 31 keeps the shift within the bits of an
        // int.
        if ((camera.cullingMask & (1 << (r->sceneObject()->layer() & 31))) == 0) continue;
        if (RendererDraw::InView(RendererDraw::WorldBounds(*r), viewProjection)) out.emplace_back(r);
    }
}

/// The direction the scene's first enabled directional light shines along; the camera's own forward (a light at
/// the eye) when there is none.
Vector3 LightDirection(const Camera& camera) {
    for (auto* entry : Registry<Light>::all()) {
        Light* light = entry->self();
        if (light->lightType == LightType::Directional && light->isActiveAndEnabled() &&
            !Runtime::isHidden(light->sceneObject()))
            return light->transform()->forward();
    }
    return camera.transform()->forward();
}

// Appends without clearing, so the caller passes an empty list. Component order becomes the order
// of the chain.
void ImageEffects(const Camera& camera, std::vector<Handle<Component>>& effects) {
    for (const auto& c : camera.sceneObject()->components())
        if (c->alive() && c->hasImageRendered() && c->enabledInLifecycle()) effects.emplace_back(c.get());
}

}  // namespace

Camera* CameraRender::current() { return currentCamera(); }

void CameraRender::Install() {
    // The static's initializer runs once, so the hooks are added with the first camera and later
    // constructors change nothing.
    static const bool installed = [] {
        FrameHooks::Add(FrameHooks::Point::Render, [] { RenderFrame(); });
        FrameHooks::Add(FrameHooks::Point::GUIBegin, [] { Overlay::BeginFrame(); });
        FrameHooks::Add(FrameHooks::Point::GUIEnd, [] { FinishScreen(); });
        FrameHooks::Add(FrameHooks::Point::FrameEnd, [] {
            RenderTexturePool::EndFrame();
            DebugLines::EndFrame();
        });
        FrameHooks::Add(FrameHooks::Point::Reset, [] {
            Graphics::Reset();
            ScreenCapture::Reset();
            DebugLines::Clear();
            currentCamera() = nullptr;
        });
        return true;
    }();
    (void)installed;
}

void CameraRender::RenderFrame() {
    bool screenWanted = ScreenCapture::pending() || ScreenCapture::keepScreenImage;
    Graphics::setScreenWanted(screenWanted);
    if (screenWanted) Graphics::screen().Clear(true, true, Color::black);
    // Advanced once here rather than per camera, so that several cameras in a frame show the same
    // moment.
    ParticleSystem::SimulateAll(Time::deltaTime());
    TrailRenderer::AdvanceAll();
    // Static lists are fine here although renders nest, because a nested render enters at Render
    // and does not touch them.
    static std::vector<Camera*> cameras;  // reused from frame to frame
    static std::vector<Handle<Camera>> order;
    Camera::AllCameras(cameras);
    order.assign(cameras.begin(), cameras.end());
    // Tested again just before its turn, as the hooks of an earlier camera may have destroyed or
    // disabled this one.
    for (Handle<Camera>& handle : order)
        if (handle && handle->isActiveAndEnabled()) Render(*handle, screenWanted);
}

void CameraRender::FinishScreen() {
    // The overlay is ended before the capture is written and the screen presented, so both come
    // after its last work on the frame.
    Overlay::EndFrame();
    if (ScreenCapture::pending()) ScreenCapture::WritePending();
    if (Graphics::screenWanted())
        if (GpuDevice* device = GpuDevice::Get()) {
            RenderTexture& screen = Graphics::screen();
            device->context().Present(device->Framebuffer(screen), screen.width(), screen.height());
        }
    Graphics::setScreenWanted(false);
}

void CameraRender::Render(Camera& camera, bool forcePixels) {
    Handle<Camera> self(&camera);
    bool outerWanted = Graphics::screenWanted();
    // A forced render turns pixels on even inside a frame that does not want them, and a nested
    // unforced one inherits the outer wish. `restore` puts the old value back.
    Graphics::setScreenWanted(outerWanted || forcePixels);
    Camera* outer = currentCamera();
    currentCamera() = &camera;
    ++camera.renders_;
    SceneObject* go = camera.sceneObject();
    auto restore = [&] {
        currentCamera() = outer;
        Graphics::setScreenWanted(outerWanted);
    };
    EachComponent(go, Running, [](Component& c) { c.OnCameraBegin(); });
    if (!self) return restore();

    // Computed after OnCameraBegin, so a component can still move the camera or change its lens
    // there.
    Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    Scratch<Handle<Renderer>> visible;
    Scratch<SceneObject*> told;
    VisibleRenderers(camera, viewProjection, *visible);
    for (size_t i = 0; i < visible->size(); ++i) {
        Renderer* r = (*visible)[i].get();
        // An object with two visible renderers is told once. The visible list is already fixed, so
        // a renderer created in OnBeforeRender is not drawn in this render.
        if (!r || std::find(told->begin(), told->end(), r->sceneObject()) != told->end()) continue;
        told->push_back(r->sceneObject());
        EachComponent(r->sceneObject(), [](const Component& c) { return c.created(); },
                      [](Component& c) { c.OnBeforeRender(); });
    }
    if (!self) return restore();

    Scratch<Handle<Component>> effects;
    ImageEffects(camera, *effects);
    // Held for the whole render: a hook may hand the camera another target meanwhile.
    std::shared_ptr<RenderTexture> ownTarget = camera.targetTexture();
    bool drawPixels = ownTarget || Graphics::screenWanted();
    RenderTexture* cameraTarget = ownTarget ? ownTarget.get() : &Graphics::screen();
    std::shared_ptr<RenderTexture> source;
    // With effects present the scene goes to a temporary the size of the camera's pixel area
    // first; without them it is drawn straight into the target.
    if (!effects->empty())
        source = RenderTexture::GetTemporary(camera.pixelWidth(), camera.pixelHeight(), 24);
    RenderTexture* drawTarget = source ? source.get() : cameraTarget;
    RenderTexture* outerActive = RenderTexture::active();
    RenderTexture::setActive(drawTarget);

    GpuDraw::View view;
    view.viewProjection = viewProjection;
    view.eye = camera.transform()->position();
    view.forward = camera.transform()->forward();
    view.orthographic = camera.orthographic;
    view.lightDirection = LightDirection(camera);
    // The temporary holds just the camera's area, so its viewport starts at zero: a pixel rect of
    // (400, 0, 400, 600) becomes (0, 0, 400, 600).
    view.viewport = source ? Rect(0, 0, static_cast<float>(source->width()), static_cast<float>(source->height()))
                           : camera.pixelRect();

    CommandBuffer::Context context;
    context.currentTarget = drawTarget;
    context.cameraTarget = cameraTarget;
    context.cameraWidth = camera.pixelWidth();
    context.cameraHeight = camera.pixelHeight();
    auto runBuffers = [&](CameraEvent event) {
        if (!self) return;
        // Looked up again for each buffer: the list is the camera's own, and a buffer run may change it.
        for (size_t i = 0; self; ++i) {
            auto it = self->commandBuffers_.find(event);
            if (it == self->commandBuffers_.end() || i >= it->second.size()) break;
            // This copy of the pointer keeps the buffer alive while it runs, even if it takes
            // itself off the list.
            std::shared_ptr<CommandBuffer> buffer = it->second[i];
            Guarded([&] { buffer->Execute(context); });
        }
    };
    auto drawQueue = [&](bool transparent) {
        if (!drawPixels || !self) return;
        if (transparent) {
            // Back to front: the farthest blends first.
            Vector3 eye = view.eye;
            std::sort(visible->begin(), visible->end(), [&](const Handle<Renderer>& a, const Handle<Renderer>& b) {
                Renderer* ra = a.get();
                Renderer* rb = b.get();
                // Renderers destroyed meanwhile sort to the end. Two of them compare as equal,
                // which std::sort needs for a consistent order.
                if (!ra || !rb) return ra != nullptr;
                // Squared distances order the same as real ones: at 2 and 5 units, 25 > 4 puts the
                // farther first. The object's position is measured, not its bounds.
                return (ra->transform()->position() - eye).sqrMagnitude() >
                       (rb->transform()->position() - eye).sqrMagnitude();
            });
        }
        for (auto& h : *visible)
            if (Renderer* r = h.get()) RendererDraw::Draw(*r, *self, view, *drawTarget, transparent);
    };

    if (drawPixels) {
        // Skybox and SolidColor clear colour and depth, Depth clears depth alone, and Nothing
        // keeps both.
        bool color = camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
        bool depth = camera.clearFlags != CameraClearFlags::Nothing;
        if (color || depth) GpuDraw::Clear(*drawTarget, view.viewport, depth, color, camera.backgroundColor);
    }
    runBuffers(CameraEvent::BeforeForwardOpaque);
    drawQueue(false);
    runBuffers(CameraEvent::AfterForwardOpaque);
    // The sky is the background colour laid down by the clear, so nothing is drawn between these
    // two events.
    runBuffers(CameraEvent::BeforeSkybox);
    runBuffers(CameraEvent::AfterSkybox);
    runBuffers(CameraEvent::BeforeForwardAlpha);
    drawQueue(true);
    if (drawPixels && self) {
        // Drawn after the transparent renderers, so these lie over them where depth allows.
        RendererDraw::DrawParticles(*self, view, *drawTarget);
        RendererDraw::DrawFlares(*self, view, *drawTarget);
        RendererDraw::DrawDebugLines(view, *drawTarget);
    }
    runBuffers(CameraEvent::AfterForwardAlpha);
    runBuffers(CameraEvent::BeforeImageEffects);

    // The chain: each effect reads the previous image and writes the next; the last writes the camera's target
    // (null for the screen).
    std::shared_ptr<RenderTexture> image = source;
    // With three effects the image goes source, first temporary, second temporary, target; with
    // one it goes straight from source to target. Each input is released once it has been read, so
    // the chain holds no more than two temporaries at a time.
    for (size_t i = 0; i < effects->size(); ++i) {
        bool last = i + 1 == effects->size();
        std::shared_ptr<RenderTexture> next;
        if (!last) next = RenderTexture::GetTemporary(camera.pixelWidth(), camera.pixelHeight(), 24);
        RenderTexture* destination = last ? ownTarget.get() : next.get();
        if (Component* effect = (*effects)[i].get(); effect && effect->enabledInLifecycle()) {
            RenderTexture::setActive(destination);
            Guarded([&] { effect->OnImageRendered(image.get(), destination); });
        } else {
            // An effect destroyed or disabled since the list was made is replaced by a plain copy;
            // skipping it would leave the next image unwritten.
            Graphics::Blit(image.get(), destination);
        }
        RenderTexture::ReleaseTemporary(image);
        image = next;
    }
    // Buffers at the last two events work on the finished image, so the context moves from the
    // temporary to the camera's real target.
    context.currentTarget = cameraTarget;
    RenderTexture::setActive(cameraTarget == &Graphics::screen() ? nullptr : cameraTarget);
    runBuffers(CameraEvent::AfterImageEffects);
    runBuffers(CameraEvent::AfterEverything);
    // Temporaries still in the context are released only after the last event, since later buffers
    // of the same render may use them.
    for (auto& [id, temporary] : context.temporaries) RenderTexture::ReleaseTemporary(temporary);
    // Not drawn this frame: keep the pooled image from carrying an old picture into later copies.
    if (source && !drawPixels) source->Release();

    // Runs before `restore`, so the end hooks still find this camera as the current one.
    if (self) EachComponent(self->sceneObject(), Running, [](Component& c) { c.OnCameraEnd(); });
    RenderTexture::setActive(outerActive);
    restore();
}

}  // namespace engine
