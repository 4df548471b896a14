#include "engine/render/CameraRender.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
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
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

Camera*& currentCamera() {
    static Camera* camera = nullptr;
    return camera;
}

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

/// Calls `hook` on each component of `go` that `wanted` accepts, through handles: a hook may destroy others.
template <class Wanted, class Hook>
void EachComponent(SceneObject* go, Wanted&& wanted, Hook&& hook) {
    std::vector<Handle<Component>> targets;
    for (const auto& c : go->components())
        if (c->alive() && wanted(*c)) targets.emplace_back(c.get());
    for (auto& h : targets)
        if (Component* c = h.get()) Guarded([&] { hook(*c); });
}

bool Running(const Component& c) { return c.enabledInLifecycle(); }

/// World-space box of what a renderer draws.
Bounds WorldBounds(Renderer& renderer) {
    if (auto* line = dynamic_cast<LineRenderer*>(&renderer)) {
        const auto& points = line->positions();
        if (points.empty()) return Bounds(renderer.transform()->position(), Vector3::zero);
        Matrix4x4 m = line->useWorldSpace ? Matrix4x4::identity : renderer.transform()->localToWorldMatrix();
        Bounds b(m.MultiplyPoint3x4(points[0]), Vector3::zero);
        for (const Vector3& p : points) b.Encapsulate(m.MultiplyPoint3x4(p));
        b.Expand(std::max(line->startWidth, line->endWidth));
        return b;
    }
    const Mesh* mesh = nullptr;
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) mesh = skinned->BakedMesh();
    else if (auto* filter = renderer.GetComponent<MeshFilter>()) mesh = filter->sharedMesh().get();
    if (mesh) {
        const Bounds& local = mesh->bounds();
        Matrix4x4 m = renderer.transform()->localToWorldMatrix();
        Vector3 lo = local.min(), hi = local.max();
        Bounds b(m.MultiplyPoint3x4(lo), Vector3::zero);
        for (int i = 1; i < 8; ++i)
            b.Encapsulate(m.MultiplyPoint3x4(Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z)));
        return b;
    }
    return renderer.bounds();
}

/// False when the whole box lies outside one plane of the view volume.
bool InView(const Bounds& b, const Matrix4x4& viewProjection) {
    std::array<Vector4, 8> clip;
    Vector3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i)
        clip[i] = viewProjection * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        bool allBelow = true, allAbove = true;
        for (const Vector4& c : clip) {
            allBelow = allBelow && c[axis] < -c.w;
            allAbove = allAbove && c[axis] > c.w;
        }
        if (allBelow || allAbove) return false;
    }
    return true;
}

std::vector<Renderer*> VisibleRenderers(const Camera& camera, const Matrix4x4& viewProjection) {
    std::vector<Renderer*> visible;
    for (Component* c : Runtime::allComponents()) {
        auto* r = dynamic_cast<Renderer*>(c);
        if (!r || !r->enabled() || !r->created()) continue;
        SceneObject* go = r->sceneObject();
        if (!go->activeInHierarchy() || Runtime::isHidden(go)) continue;
        if ((camera.cullingMask & (1 << (go->layer() & 31))) == 0) continue;
        if (InView(WorldBounds(*r), viewProjection)) visible.push_back(r);
    }
    return visible;
}

/// The direction the scene's first enabled directional light shines along; the camera's own forward (a light at
/// the eye) when there is none.
Vector3 LightDirection(const Camera& camera) {
    for (Component* c : Runtime::allComponents()) {
        auto* light = dynamic_cast<Light*>(c);
        if (light && light->lightType == LightType::Directional && light->isActiveAndEnabled() &&
            !Runtime::isHidden(light->sceneObject()))
            return light->transform()->forward();
    }
    return camera.transform()->forward();
}

std::vector<Handle<Component>> ImageEffects(const Camera& camera) {
    std::vector<Handle<Component>> effects;
    for (const auto& c : camera.sceneObject()->components())
        if (c->alive() && c->hasImageRendered() && c->enabledInLifecycle()) effects.emplace_back(c.get());
    return effects;
}

}  // namespace

Camera* CameraRender::current() { return currentCamera(); }

void CameraRender::Install() {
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
    for (Camera* camera : Camera::allCameras()) {
        Handle<Camera> handle(camera);
        if (handle && handle->isActiveAndEnabled()) Render(*handle, screenWanted);
    }
}

void CameraRender::FinishScreen() {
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

    Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    std::vector<Handle<Renderer>> visible;
    std::vector<SceneObject*> told;
    for (Renderer* r : VisibleRenderers(camera, viewProjection)) {
        visible.emplace_back(r);
        if (std::find(told.begin(), told.end(), r->sceneObject()) != told.end()) continue;
        told.push_back(r->sceneObject());
        EachComponent(r->sceneObject(), [](const Component& c) { return c.created(); },
                      [](Component& c) { c.OnBeforeRender(); });
    }
    if (!self) return restore();

    std::vector<Handle<Component>> effects = ImageEffects(camera);
    // Held for the whole render: a hook may hand the camera another target meanwhile.
    std::shared_ptr<RenderTexture> ownTarget = camera.targetTexture();
    bool drawPixels = ownTarget || Graphics::screenWanted();
    RenderTexture* cameraTarget = ownTarget ? ownTarget.get() : &Graphics::screen();
    std::shared_ptr<RenderTexture> source;
    if (!effects.empty())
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
    view.viewport = source ? Rect(0, 0, static_cast<float>(source->width()), static_cast<float>(source->height()))
                           : camera.pixelRect();

    CommandBuffer::Context context;
    context.currentTarget = drawTarget;
    context.cameraTarget = cameraTarget;
    context.cameraWidth = camera.pixelWidth();
    context.cameraHeight = camera.pixelHeight();
    auto runBuffers = [&](CameraEvent event) {
        if (!self) return;
        for (auto& buffer : self->GetCommandBuffers(event)) Guarded([&] { buffer->Execute(context); });
    };
    auto drawQueue = [&](bool transparent) {
        if (!drawPixels || !self) return;
        for (auto& h : visible)
            if (Renderer* r = h.get(); r && RendererDraw::IsTransparent(*r) == transparent)
                RendererDraw::Draw(*r, *self, view, *drawTarget);
    };

    if (drawPixels) {
        bool color = camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
        bool depth = camera.clearFlags != CameraClearFlags::Nothing;
        if (color || depth) GpuDraw::Clear(*drawTarget, view.viewport, depth, color, camera.backgroundColor);
    }
    runBuffers(CameraEvent::BeforeForwardOpaque);
    drawQueue(false);
    runBuffers(CameraEvent::AfterForwardOpaque);
    runBuffers(CameraEvent::BeforeSkybox);
    runBuffers(CameraEvent::AfterSkybox);
    runBuffers(CameraEvent::BeforeForwardAlpha);
    drawQueue(true);
    if (drawPixels) RendererDraw::DrawDebugLines(view, *drawTarget);
    runBuffers(CameraEvent::AfterForwardAlpha);
    runBuffers(CameraEvent::BeforeImageEffects);

    // The chain: each effect reads the previous image and writes the next; the last writes the camera's target
    // (null for the screen).
    std::shared_ptr<RenderTexture> image = source;
    for (size_t i = 0; i < effects.size(); ++i) {
        bool last = i + 1 == effects.size();
        std::shared_ptr<RenderTexture> next;
        if (!last) next = RenderTexture::GetTemporary(camera.pixelWidth(), camera.pixelHeight(), 24);
        RenderTexture* destination = last ? ownTarget.get() : next.get();
        if (Component* effect = effects[i].get(); effect && effect->enabledInLifecycle()) {
            RenderTexture::setActive(destination);
            Guarded([&] { effect->OnImageRendered(image.get(), destination); });
        } else {
            Graphics::Blit(image.get(), destination);
        }
        RenderTexture::ReleaseTemporary(image);
        image = next;
    }
    context.currentTarget = cameraTarget;
    RenderTexture::setActive(cameraTarget == &Graphics::screen() ? nullptr : cameraTarget);
    runBuffers(CameraEvent::AfterImageEffects);
    runBuffers(CameraEvent::AfterEverything);
    for (auto& [id, temporary] : context.temporaries) RenderTexture::ReleaseTemporary(temporary);
    // Not drawn this frame: keep the pooled image from carrying an old picture into later copies.
    if (source && !drawPixels) source->Release();

    if (self) EachComponent(self->sceneObject(), Running, [](Component& c) { c.OnCameraEnd(); });
    RenderTexture::setActive(outerActive);
    restore();
}

}  // namespace engine
