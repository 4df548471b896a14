/*
 * Maps points between world, viewport and screen space, holds a camera's command buffers and
 * replacement shader, and lists cameras in render order. The geometry rests on pixelRect: pixel
 * sizes, aspect and the projection are worked out from it on each call, so a new target, rect or
 * pose counts at once. World to screen goes through the view and projection matrices; the way back
 * goes through a ray between the near and far planes. Rendering itself is left to CameraRender,
 * which both constructors install.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Maths.h"
#include "engine/render/CameraRender.h"
#include "engine/render/RenderTexture.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

Camera::Camera() { CameraRender::Install(); }

// Target texture and replacement shader are shared with the source. Command buffers and the render
// count are not taken over, so a copy starts without buffers and at zero.
Camera::Camera(const Camera& source)
    : Behaviour(source),
      Registry(source),
      depth(source.depth),
      clearFlags(source.clearFlags),
      backgroundColor(source.backgroundColor),
      cullingMask(source.cullingMask),
      orthographic(source.orthographic),
      orthographicSize(source.orthographicSize),
      fieldOfView(source.fieldOfView),
      nearClipPlane(source.nearClipPlane),
      farClipPlane(source.farClipPlane),
      rect(source.rect),
      targetTexture_(source.targetTexture_),
      replacementShader_(source.replacementShader_),
      replacementTag_(source.replacementTag_) {
    CameraRender::Install();
}

Rect Camera::pixelRect() const {
    float w = targetTexture_ ? static_cast<float>(targetTexture_->width()) : static_cast<float>(Screen::width());
    float h = targetTexture_ ? static_cast<float>(targetTexture_->height()) : static_cast<float>(Screen::height());
    // The edges are clamped, not the size, so a rect hanging over the border is cut off: x = -0.25
    // with width 0.75 on an 800 pixel target gives 0 to 400, not 600 pixels.
    float x0 = Maths::Clamp01(rect.x) * w;
    float y0 = Maths::Clamp01(rect.y) * h;
    float x1 = Maths::Clamp01(rect.x + rect.width) * w;
    float y1 = Maths::Clamp01(rect.y + rect.height) * h;
    // A negative width or height in `rect` would put the far edge before the near one; the maximum
    // turns that into an empty rect.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// At least one pixel, so that aspect never divides by zero and a temporary image of this size is
// never empty.
int Camera::pixelWidth() const { return std::max(1, Maths::RoundToInt(pixelRect().width)); }
int Camera::pixelHeight() const { return std::max(1, Maths::RoundToInt(pixelRect().height)); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 pose = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one);
    // The flip makes a point 5 units ahead come out at view z = -5, which is why the viewport
    // functions return -view.z as the distance.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // The size fixes the height and the aspect widens it: size 5 at aspect 1.6 shows 16 by 10
        // units.
        float halfWidth = orthographicSize * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                                farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // No division is possible here, so the centre of the view stands in. With a perspective
    // projection this is a point level with the eye.
    if (clip.w == 0.0f) return Vector3(0.5f, 0.5f, -view.z);
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. A negative z marks a point behind the camera.
    return Vector3((clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -view.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
    Rect r = pixelRect();
    return Vector3(r.x + p.x * r.width, r.y + p.y * r.height, p.z);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    Rect r = pixelRect();
    // The lower bound of one pixel keeps an empty rect from dividing by zero.
    return Vector3((p.x - r.x) / std::max(r.width, 1.0f), (p.y - r.y) / std::max(r.height, 1.0f), p.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 p) const {
    Matrix4x4 inverse = (projectionMatrix() * worldToCameraMatrix()).inverse();
    float nx = p.x * 2.0f - 1.0f;
    float ny = p.y * 2.0f - 1.0f;
    // p.z is not used: the ray starts on the near plane and is aimed at the matching point on the
    // far plane.
    Vector3 nearPoint = inverse.MultiplyPoint(Vector3(nx, ny, -1.0f));
    Vector3 farPoint = inverse.MultiplyPoint(Vector3(nx, ny, 1.0f));
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
    // The point on the ray through p whose distance along the camera's forward axis is p.z.
    Ray ray = ViewportPointToRay(p);
    Vector3 eye = transform()->position();
    Vector3 forward = transform()->forward();
    float along = Vector3::Dot(ray.direction, forward);
    // A ray square to the forward axis never gets to another depth, so its origin is returned.
    if (Maths::Abs(along) < 1e-8f) return ray.origin;
    // The origin already lies at the near plane, so its depth is taken off first. With near 0.3,
    // p.z = 10 and a direction whose forward part is 1, t is 9.7. Dividing by that part makes
    // slanted rays go further for the same depth.
    float t = (p.z - Vector3::Dot(ray.origin - eye, forward)) / along;
    return ray.GetPoint(t);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }
Ray Camera::ScreenPointToRay(Vector3 p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string replacementTag) {
    replacementShader_ = std::move(shader);
    replacementTag_ = std::move(replacementTag);
}

void Camera::ResetReplacementShader() {
    replacementShader_.reset();
    replacementTag_.clear();
}

void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
    // Null is dropped here, so the render can execute list entries without a test.
    if (buffer) commandBuffers_[event].push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer) {
    auto it = commandBuffers_.find(event);
    // Removes every occurrence, so a buffer added twice at this event is gone after one call.
    if (it != commandBuffers_.end()) std::erase(it->second, buffer);
}

void Camera::RemoveCommandBuffers(CameraEvent event) { commandBuffers_.erase(event); }
void Camera::RemoveAllCommandBuffers() { commandBuffers_.clear(); }

std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent event) const {
    auto it = commandBuffers_.find(event);
    // The list is a copy, so changing it leaves the camera alone, but the buffers in it are
    // shared.
    return it == commandBuffers_.end() ? std::vector<std::shared_ptr<CommandBuffer>>{} : it->second;
}

int Camera::commandBufferCount() const {
    size_t n = 0;
    for (const auto& [event, list] : commandBuffers_) n += list.size();
    return static_cast<int>(n);
}

void Camera::Render() { CameraRender::Render(*this, true); }

Camera* Camera::main() {
    // The first in render order: the lowest depth, then the first made.
    Camera* found = nullptr;
    for (auto* entry : Registry<Camera>::all()) {
        Camera* c = entry->self();
        // The strict comparison lets the earlier camera win at equal depth, and coming first it
        // spares the other tests for cameras that could not win.
        if ((!found || c->depth < found->depth) && c->isActiveAndEnabled() && !Runtime::isHidden(c->sceneObject()) &&
            c->CompareTag("MainCamera"))
            found = c;
    }
    return found;
}

Camera* Camera::current() { return CameraRender::current(); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    AllCameras(cameras);
    return cameras;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (auto* entry : Registry<Camera>::all()) {
        Camera* camera = entry->self();
        if (!camera->isActiveAndEnabled() || Runtime::isHidden(camera->sceneObject())) continue;
        // Insertion by depth keeps equal depths in the order made (and needs no buffer, unlike a stable sort).
        auto at = std::upper_bound(out.begin(), out.end(), camera->depth,
                                   [](float depth, const Camera* c) { return depth < c->depth; });
        out.insert(at, camera);
    }
}

}  // namespace engine
