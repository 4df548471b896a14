#include "physics/dynamics/Logo.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "physics/dynamics/LogoGUI.h"
#include "physics/dynamics/LogoResource.h"

namespace GV {

Logo::Logo() {
    auto bytes = LogoResource::Open();
    if (!bytes || bytes->size() < LogoResource::kSize) {
        engine::Log::Warning(std::string("The engine logo resource ") + LogoResource::kName +
                             " is missing or too short; the world starts without the logo");
        return;
    }
    auto texture = std::make_shared<LogoTexture>();
    texture->width = LogoResource::kWidth;
    texture->height = LogoResource::kHeight;
    texture->pixels.resize(static_cast<size_t>(texture->width) * texture->height);
    const std::uint8_t* p = bytes->data();
    for (int a = 0; a < LogoResource::kHeight; ++a) {
        // Stored top row first; texture rows count from the bottom.
        int y = LogoResource::kHeight - 1 - a;
        for (int i = 0; i < LogoResource::kWidth; ++i, p += 3)
            texture->pixels[static_cast<size_t>(y) * texture->width + i] = engine::Color32(p[0], p[1], p[2], 255);
    }
    engine::SceneObject* go = engine::SceneObject::Create("");
    auto* gui = go->AddComponent<LogoGUI>();
    gui->height = 50.0f;
    gui->pos = {100.0f, 100.0f};
    gui->texture = std::move(texture);
}

}  // namespace GV
