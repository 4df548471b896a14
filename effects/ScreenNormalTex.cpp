/*
 * Creates the two ripple textures once and holds them in static members for other components to
 * use.
 */
#include "effects/ScreenNormalTex.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Maths.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ScreenNormalTex);

int ScreenNormalTex::MathScreen(int width) {
    return Maths::RoundToInt(static_cast<float>(width) * static_cast<float>(Screen::height()) /
                             static_cast<float>(Screen::width()));
}

void ScreenNormalTex::OnCreate() {
    // Runs before the instance check, so a later instance refreshes the line count while the
    // textures keep their size. A 1920 x 1080 screen gives 72.
    mathscreensize = MathScreen(screensize);
    if (Instance) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    norTexA = std::make_shared<Texture2D>(screensize + 1, mathscreensize + 1);
    norTexA->name = "norTexA";
    norTexB = std::make_shared<Texture2D>(screensize + 1, screensize + 1);
    norTexB->name = "norTexB";
    KeepAcrossScenes(sceneObject());
}
