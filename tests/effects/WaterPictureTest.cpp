/*
 * Checks the water shaders by their visible result: a striped image is drawn through water, and
 * pixels are compared near a splash and far from it. Stripes make a small sideways shift show up
 * as changed pixels, while the far corner proves that still water leaves the image alone. The
 * ripple field is stepped on another thread, so both tests wait for a number of steps before
 * taking the picture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/EffectShaders.h"
#include "effects/Screenwater_int.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/effects/WaterTest.h"

using namespace engine;

namespace {

/// Vertical stripes four pixels wide, black and white.
std::shared_ptr<Texture2D> Stripes(int width, int height) {
    auto t = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, false);
    // Point filtering keeps the stripe edges hard, so a small displacement flips whole pixels
    // instead of blending them.
    t->filterMode = FilterMode::Point;
    // Columns 0 to 3 are black, 4 to 7 white, and so on, since (x / 4) % 2 alternates every four
    // pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) t->SetPixel(x, y, (x / 4) % 2 ? Color::white : Color::black);
    t->Apply();
    return t;
}

/// How many pixels of `a` and `b` differ inside the box [x0, x1) x [y0, y1).
int Changed(const std::vector<Color>& a, const std::vector<Color>& b, int width, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color& p = a[static_cast<size_t>(y) * width + x];
            const Color& q = b[static_cast<size_t>(y) * width + x];
            // The three channel differences are added before the comparison, so a pixel counts
            // once however many channels moved. Alpha is ignored.
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.05f;
        }
    return n;
}

TEST_F(WaterTest, WaterOverTheScreenBendsTheScreenTextureWhereASplashRipples) {
    Screen::SetResolution(108, 192);
    ScreenCapture::keepScreenImage = true;
    SceneObject::Create("eye")->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    // The water shader samples the screen through the global `sc`, the name ScreenTexture
    // publishes under; stripes take its place here.
    Shader::SetGlobalTexture("sc", Stripes(108, 192));
    // The normal textures are set up before the water surface that uses them.
    NormalTextures();
    Screenwater_UI* water = Water([](Screenwater_UI& w) {
        w.material = std::make_shared<Material>("Water", EffectShaders::Water);
    });
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* surface = SceneObject::Create("Surface", canvas->transform())->AddComponent<Image>();
    // The image draws with the water's own material, and at 4000 x 4000 it covers the whole 108 x
    // 192 screen.
    surface->material = water->material;
    surface->size = Vector2(4000, 4000);
    surface->color = Color(0.7f, 0.85f, 1.0f, 0.12f);
    Frames(2);
    // A copy, because later frames draw over the screen image that `rippled` refers to.
    std::vector<Color> still = Graphics::screen().pixels();

    water->SplashOther(64, 114);  // the middle of the screen
    // Counting steps rather than frames gives the ripple time to spread however fast the machine
    // is.
    ASSERT_TRUE(WaitForMoreSteps(*water->field, 6));
    water->t->Stop();
    Frames(2);
    const std::vector<Color>& rippled = Graphics::screen().pixels();
    // The box reaches 20 pixels each way from the screen centre (54, 96). More than 40 of its 1600
    // pixels must change.
    EXPECT_GT(Changed(still, rippled, 108, 34, 76, 74, 116), 40) << "around the splash";
    EXPECT_EQ(Changed(still, rippled, 108, 0, 0, 20, 30), 0) << "the far corner lies still";
}

TEST_F(WaterTest, ImageWaterBendsTheCameraImageWhereASplashRipples) {
    Screen::SetResolution(1920, 1080);
    SceneObject* go = SceneObject::Create("Camera");
    auto* water = go->AddComponent<Screenwater_int>();
    water->material = std::make_shared<Material>("Ripple effect", EffectShaders::WaterEffect);
    Frames(1);
    water->splashAtDead(960, 540);
    ASSERT_TRUE(WaitForMoreSteps(*water->field, 16));
    // Steps alone are not enough: the normal texture is uploaded during a frame, so frames run
    // until at least one upload has happened.
    ASSERT_TRUE(FramesUntil([&] { return water->norTex->applyCount() > 0; }));
    water->setEnabled(false);  // the picture holds still from here

    auto source = std::make_shared<RenderTexture>(64, 32, 0);
    Graphics::Blit(Stripes(64, 32).get(), source.get());
    auto destination = std::make_shared<RenderTexture>(64, 32, 0);
    // Called directly with a source and destination of the test's choosing, so input and output
    // can be compared without a camera rendering in between.
    water->OnImageRendered(source.get(), destination.get());
    // The splash at the centre of the 1920 x 1080 screen lands at the centre (32, 16) of this
    // small image, and the box surrounds that point.
    EXPECT_GT(Changed(source->pixels(), destination->pixels(), 64, 22, 8, 42, 24), 20) << "around the splash";
    EXPECT_EQ(Changed(source->pixels(), destination->pixels(), 64, 0, 0, 8, 6), 0) << "the far corner is untouched";
}

}  // namespace
