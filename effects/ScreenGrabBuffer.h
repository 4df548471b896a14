#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"

/// The grab of the grab components: before a camera first renders the object, a command buffer is attached to
/// that camera after the sky, which copies the image drawn so far into a temporary "_ScreenCopyTexture" and
/// publishes it as a global texture. One buffer a camera until Cleanup, which runs on every enable and disable
/// and whenever the object is rendered while inactive or disabled.
class ScreenGrabBuffer : public engine::Behaviour {
    ENGINE_COMPONENT(ScreenGrabBuffer, engine::Behaviour)
public:
    struct Settings {
        const char* bufferName;
        int depthBuffer;
        const char* globalTexture;
    };

    /// Each camera with the buffer this component attached to it.
    std::vector<std::pair<engine::Handle<engine::Camera>, std::shared_ptr<engine::CommandBuffer>>> m_Cameras;

    /// Detaches every buffer from its camera (cameras destroyed since are skipped) and forgets them.
    void Cleanup();

    void OnEnable() override;
    void OnDisable() override;
    void OnBeforeRender() override;

protected:
    explicit ScreenGrabBuffer(Settings settings = {"Grab screen", 0, "_GrabTex"}) : settings_(settings) {}
    ScreenGrabBuffer(const ScreenGrabBuffer& source) : Behaviour(source), settings_(source.settings_) {}

private:
    bool HasBuffer(const engine::Camera* camera) const;

    Settings settings_;
};
