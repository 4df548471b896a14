/*
 * Keeps the list m_Cameras in step with the command buffers attached to cameras. OnBeforeRender
 * adds a camera and its buffer together, and Cleanup detaches and forgets them, so the next render
 * attaches new ones. The list is also the guard against attaching twice, which is why HasBuffer is
 * asked before a buffer is made.
 */
#include "effects/ScreenGrabBuffer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Shader.h"

using namespace engine;

void ScreenGrabBuffer::Cleanup() {
    for (auto& [camera, buffer] : m_Cameras)
        if (camera) camera->RemoveCommandBuffer(CameraEvent::AfterSkybox, buffer);
    m_Cameras.clear();
}

void ScreenGrabBuffer::OnEnable() { Cleanup(); }
void ScreenGrabBuffer::OnDisable() { Cleanup(); }

bool ScreenGrabBuffer::HasBuffer(const Camera* camera) const {
    for (const auto& entry : m_Cameras)
        if (entry.first.get() == camera) return true;
    return false;
}

void ScreenGrabBuffer::OnBeforeRender() {
    if (!sceneObject()->activeInHierarchy() || !enabled()) {
        Cleanup();
        return;
    }
    Camera* camera = Camera::current();
    if (!camera || HasBuffer(camera)) return;

    auto buffer = std::make_shared<CommandBuffer>();
    buffer->name = settings_.bufferName;
    m_Cameras.emplace_back(camera, buffer);
    int copy = Shader::PropertyToID("_ScreenCopyTexture");
    // Recorded in the order needed: reserve the temporary texture, fill it, then publish it.
    buffer->GetTemporaryRT(copy, -1, -1, settings_.depthBuffer, FilterMode::Bilinear);
    buffer->Blit(BuiltinTarget::CurrentActive, copy);
    buffer->SetGlobalTexture(settings_.globalTexture, copy);
    camera->AddCommandBuffer(CameraEvent::AfterSkybox, buffer);
}
