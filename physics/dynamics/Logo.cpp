/*
 * Builds the logo entirely in the constructor: bytes from LogoResource become a texture, which the
 * LogoGUI on a new scene object then draws. The Logo keeps no members, so the texture lives on
 * through the LogoGUI's shared pointer.
 */
#include "physics/dynamics/Logo.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "physics/dynamics/LogoGUI.h"
#include "physics/dynamics/LogoResource.h"

namespace GV {

Logo::Logo() {
    auto bytes = LogoResource::Open();
    // The copy loop reads three bytes a pixel with no bound of its own, so kSize must cover kWidth
    // * kHeight * 3. Bytes beyond that are ignored.
    if (!bytes || bytes->size() < LogoResource::kSize) {
        engine::Log::Warning(std::string("The engine logo resource ") + LogoResource::kName +
                             " is missing or too short; the world starts without the logo");
        return;
    }
    auto texture = std::make_shared<engine::Texture2D>(LogoResource::kWidth, LogoResource::kHeight,
                                                       engine::TextureFormat::ARGB32, true);
    std::vector<engine::Color32> pixels(static_cast<size_t>(LogoResource::kWidth) * LogoResource::kHeight);
    const std::uint8_t* p = bytes->data();
    for (int a = 0; a < LogoResource::kHeight; ++a) {
        // Stored top row first; texture rows count from the bottom.
        int y = LogoResource::kHeight - 1 - a;
        for (int i = 0; i < LogoResource::kWidth; ++i, p += 3)
            pixels[static_cast<size_t>(y) * LogoResource::kWidth + i] = engine::Color32(p[0], p[1], p[2], 255);
    }
    texture->SetPixels32(pixels);
    texture->Apply(true);
    engine::SceneObject* go = engine::SceneObject::Create("");
    auto* gui = go->AddComponent<LogoGUI>();
    gui->height = 50.0f;
    gui->pos = {100.0f, 100.0f};
    gui->texture = std::move(texture);
}

}  // namespace GV
