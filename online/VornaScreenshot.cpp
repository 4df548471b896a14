// VornaManager::CaptureScreenshot: the picture the service's user files take.
#include <algorithm>
#include <memory>

#include "engine/core/Screen.h"
#include "engine/math/Maths.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "online/VornaManager.h"

namespace online {

// Draws the enabled cameras, except those in `excludeCams`, into one off-screen target, then reads
// it back and encodes it as PNG.
std::vector<uint8_t> VornaManager::CaptureScreenshot(int thumbnailHeight,
                                                     const std::vector<engine::Camera*>& excludeCams) {
    using namespace engine;
    // Zero and negative heights become 1, since a texture needs at least one pixel each way.
    int height = std::max(1, thumbnailHeight);
    // The width keeps the screen's proportions: a 1920x1080 screen at height 90 gives 160.
    int width = std::max(1, Maths::RoundToInt(static_cast<float>(Screen::width()) * static_cast<float>(height) /
                                              static_cast<float>(Screen::height())));
    auto target = std::make_shared<RenderTexture>(width, height, 24);
    Texture2D picture(width, height, TextureFormat::RGB24, false);
    // allCameras: the enabled cameras, lowest depth first.
    for (Camera* camera : Camera::allCameras()) {
        if (std::find(excludeCams.begin(), excludeCams.end(), camera) != excludeCams.end()) continue;
        // The camera's own target is put back after the extra render, or it would go on drawing
        // into the thumbnail instead of its usual place.
        std::shared_ptr<RenderTexture> own = camera->targetTexture();
        camera->setTargetTexture(target);
        camera->Render();
        camera->setTargetTexture(own);
    }
    // ReadPixels copies from the active render texture, so the target is made active for the read
    // and the earlier one is restored afterwards.
    RenderTexture* active = RenderTexture::active();
    RenderTexture::setActive(target.get());
    picture.ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    RenderTexture::setActive(active);
    return picture.EncodeToPNG();
}

}  // namespace online
