/*
 * Checks the logo overlay that a new world brings up, and the timing of profiler blocks. The logo
 * tests that need their own pixels replace the bytes behind LogoResource before MakeWorld, because
 * the texture already exists when that call returns. They then look for the LogoGUI in the runtime
 * or read pixels back from the rendered screen. The profiler test uses the plain world fixture and
 * moves its clock by hand.
 */
#include "WorldFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "physics/dynamics/GVProfiler.h"
#include "physics/dynamics/LogoGUI.h"
#include "physics/dynamics/LogoResource.h"

using engine::SceneObject;
using engine::LogCapture;
using namespace GV;
using namespace gvtest;

namespace {

LogoGUI* FindLogo() {
    for (SceneObject* go : engine::Runtime::allObjects())
        if (auto* gui = go->GetComponent<LogoGUI>()) return gui;
    return nullptr;
}

class LogoTest : public WorldTest {
protected:
    // The source set by a test is static and would otherwise carry over into the next one.
    void TearDown() override {
        LogoResource::SetSource(nullptr);
        WorldTest::TearDown();
    }
};

TEST_F(LogoTest, EveryWorldShowsTheLogoInTheLowerRightCorner) {
    MakeWorld();
    LogoGUI* logo = FindLogo();
    ASSERT_NE(nullptr, logo);
    ASSERT_TRUE(logo->texture);
    EXPECT_EQ(1024, logo->texture->width());
    EXPECT_EQ(645, logo->texture->height());
    // The corner sits 100 pixels in from the right and bottom edges: 1920 - 100 = 1820 and 1080 -
    // 100 = 980. The height is 50 and the width keeps the image's proportions: 50 * 1024 / 645 =
    // 79.38.
    engine::Rect r = logo->ScreenRect(1920, 1080);
    EXPECT_FLOAT_EQ(1820.0f, r.x);
    EXPECT_FLOAT_EQ(980.0f, r.y);
    EXPECT_NEAR(79.38f, r.width, 0.01f);
    EXPECT_FLOAT_EQ(50.0f, r.height);
}

TEST_F(LogoTest, TheFirstStoredPixelIsTheTopLeftOfTheTexture) {
    std::vector<std::uint8_t> bytes(LogoResource::kSize, 0);
    bytes[0] = 10, bytes[1] = 20, bytes[2] = 30;
    LogoResource::SetSource([bytes] { return bytes; });
    MakeWorld();
    LogoGUI* logo = FindLogo();
    ASSERT_NE(nullptr, logo);
    // Texture rows count from the bottom, so the top row is 645 - 1 = 644.
    engine::Color32 top(logo->texture->GetPixel(0, 644));
    EXPECT_EQ(10, top.r);
    EXPECT_EQ(20, top.g);
    EXPECT_EQ(30, top.b);
    EXPECT_EQ(255, top.a);
    EXPECT_EQ(0, logo->texture->GetPixel(0, 0).r);
}

TEST_F(LogoTest, TheLogoIsDrawnOverTheCamerasInItsCorner) {
    // A logo of one colour, so that every pixel of its place shows it.
    std::vector<std::uint8_t> bytes(LogoResource::kSize);
    for (size_t i = 0; i < bytes.size(); i += 3) bytes[i] = 250, bytes[i + 1] = 200, bytes[i + 2] = 20;
    LogoResource::SetSource([bytes] { return bytes; });
    engine::Screen::SetResolution(320, 200);
    engine::ScreenCapture::keepScreenImage = true;
    auto* eye = engine::SceneObject::Create("eye")->AddComponent<engine::Camera>();
    eye->clearFlags = engine::CameraClearFlags::SolidColor;
    eye->backgroundColor = engine::Color::black;
    MakeWorld();
    Frames(1);
    // Texel counts rows from the bottom: 125 from the top of a 200-pixel screen is row 74.
    auto pixel = [](int x, int yFromTop) { return engine::Graphics::screen().Texel(x, 199 - yFromTop); };
    // x from 220 to 299, y from 100 to 150 down from the top.
    engine::Color inside = pixel(260, 125);
    EXPECT_NEAR(250 / 255.0f, inside.r, 0.02f);
    EXPECT_NEAR(200 / 255.0f, inside.g, 0.02f);
    // Each point lies five or six pixels outside one edge of the logo, where the camera's black
    // must remain.
    for (auto [x, y] : {std::pair{215, 125}, std::pair{305, 125}, std::pair{260, 95}, std::pair{260, 155}})
        EXPECT_EQ(engine::Color::black, pixel(x, y)) << x << "," << y;
}

TEST_F(LogoTest, AMissingOrShortResourceIsLoggedAndTheWorldStillComesUp) {
    using Bytes = std::optional<std::vector<std::uint8_t>>;
    for (Bytes resource : {Bytes{}, Bytes{std::vector<std::uint8_t>(LogoResource::kSize - 1)}}) {
        // Without a reset the second case's world would be a second instance and Instance() would
        // not return it.
        engine::Runtime::Reset();
        LogoResource::SetSource([resource] { return resource; });
        LogCapture log;
        auto* world = MakeWorld();
        EXPECT_TRUE(log.Contains("GV.Logo.GravelinEngineLogo1.raw"));
        EXPECT_EQ(nullptr, FindLogo());
        EXPECT_EQ(world, GVEngine::Instance());
        Frames(2);
        // Engine time counts steps, not seconds: two frames give 2, not 0.04.
        EXPECT_EQ(2, world->EngineTime());
    }
}

TEST_F(WorldTest, ProfilerBlocksSumTheirDurations) {
    auto* profiler = MakeWorld()->GetComponent<GVProfiler>();
    ASSERT_EQ(profiler, GVProfiler::Instance());
    clock = 1.0;
    profiler->Begin("solve");
    clock = 1.5;
    profiler->End("solve");
    profiler->Begin("solve");
    clock = 1.75;
    profiler->End("solve");
    // Ending a block that was never begun must not create one, which the last check confirms.
    profiler->End("never begun");
    const GVProfiler::Block* block = profiler->Find("solve");
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(2, block->iterations);
    // 0.5 s from the first run plus 0.25 s from the second.
    EXPECT_FLOAT_EQ(0.75f, block->totalTime);
    EXPECT_FALSE(block->begun());
    EXPECT_EQ(nullptr, profiler->Find("never begun"));
}

}  // namespace
