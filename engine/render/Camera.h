#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraEvent.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Registry.h"

namespace engine {

class RenderTexture;
class Shader;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A camera: it looks along its object's forward axis and renders, once per frame in the order of `depth`
/// (lowest first, then in creation order), the renderers on the layers of its culling mask into its target
/// texture, or into the screen when it has none.
///
/// Faces are lit by the first enabled directional light, or from the eye when the scene has none.
///
/// One render: OnCameraBegin on the camera's components; OnBeforeRender on every component (enabled or not) of
/// each object with a visible renderer; the command buffers and the drawing (opaque renderers, the sky, then
/// transparent ones and the debug lines, each event's buffers at its point); the image-effect chain
/// (OnImageRendered of the camera's enabled components that override it, in component order, from a temporary
/// holding the image to the target); OnCameraEnd on the camera's components.
///
/// A camera with a target texture always draws its pixels. A camera that renders to the screen draws them in
/// the frames whose screen image is wanted (a screenshot requested for the frame, ScreenCapture::keepScreenImage,
/// or Render called by code); in other frames its hooks, command buffers and image effects all run, but no
/// pixels are drawn or copied for the screen.
class Camera final : public Behaviour, public Registry<Camera> {
    ENGINE_COMPONENT(Camera, Behaviour)
public:
    Camera();
    Camera(const Camera& source);

    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    /// Also the sky's colour.
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    /// Layers the camera renders, one bit per layer; -1 renders all.
    int cullingMask = -1;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// The part of the target drawn, in fractions of its size.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

    /// May be null: the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> target) { targetTexture_ = std::move(target); }

    /// Size in pixels of the part of the target the camera draws.
    int pixelWidth() const;
    int pixelHeight() const;
    /// That part in pixels of the target.
    Rect pixelRect() const;
    float aspect() const;

    /// View space looks down -z: the object's pose without scale, z flipped.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    /// Clip z runs from -1 at the near plane to 1 at the far plane.
    Matrix4x4 projectionMatrix() const;

    /// Screen pixels (origin bottom-left of the target) and, in z, world units in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    /// From the near plane through the screen point.
    Ray ScreenPointToRay(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;

    /// Renders, in place of each object's shader, `shader` for the objects whose shader has the same value of
    /// the tag `replacementTag` (every object when the tag is ""); objects without a match are not drawn.
    void SetReplacementShader(std::shared_ptr<Shader> shader, std::string replacementTag);
    void ResetReplacementShader();
    const std::shared_ptr<Shader>& replacementShader() const { return replacementShader_; }
    const std::string& replacementTag() const { return replacementTag_; }

    /// Runs `buffer` at `event` every time this camera renders, after the buffers already there.
    void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer);
    void RemoveCommandBuffers(CameraEvent event);
    void RemoveAllCommandBuffers();
    std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent event) const;
    int commandBufferCount() const;

    /// Renders at once (outside the frame's own rendering), with every hook, into the target.
    void Render();
    /// How often the camera has rendered (tests).
    int renderCount() const { return renders_; }

    /// The first enabled camera tagged "MainCamera" on an active object; null when none.
    static Camera* main();
    /// The camera rendering right now; null outside a render.
    static Camera* current();
    /// Enabled cameras on active objects, in render order.
    static std::vector<Camera*> allCameras();
    /// The same into `out` (its room reused).
    static void AllCameras(std::vector<Camera*>& out);

private:
    friend class CameraRender;
    std::shared_ptr<RenderTexture> targetTexture_;
    std::shared_ptr<Shader> replacementShader_;
    std::string replacementTag_;
    std::map<CameraEvent, std::vector<std::shared_ptr<CommandBuffer>>> commandBuffers_;
    int renders_ = 0;
};

}  // namespace engine
