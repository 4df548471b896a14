// What the window shows is the renderer's screen image of the same frame.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngCodec.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/engine_window/WindowTest.h"
#include "tests/support/XWindows.h"

using namespace engine;

namespace {

/// A lit cube before a coloured background, with a button and a label over it.
void BuildScene() {
    SceneObject* eye = SceneObject::Create("Main Camera");
    eye->transform()->setPosition(Vector3(0, 0, -4));
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.2f, 0.3f, 0.5f, 1);
    SceneObject::Create("Sun")->AddComponent<Light>()->lightType = LightType::Directional;
    SceneObject* cube = SceneObject::Create("Cube");
    cube->transform()->setRotation(Quaternion::Euler(30, 40, 0));
    cube->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube(Vector3::one));
    auto material = std::make_shared<Material>("Cube");
    material->SetColor("_Color", Color(0.9f, 0.4f, 0.1f, 1));
    cube->AddComponent<MeshRenderer>()->setSharedMaterial(material);
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* button = SceneObject::Create("Button", canvas->transform());
    button->transform()->setLocalPosition(Vector3(0, -400, 0));
    button->AddComponent<Button>()->size = Vector2(300, 120);
    auto* label = SceneObject::Create("Label", canvas->transform())->AddComponent<Text>();
    label->transform()->setLocalPosition(Vector3(0, 400, 0));
    label->text = "Window";
    label->fontSize = 60;
}

std::vector<Color> ReadPng(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Color> pixels;
    EXPECT_TRUE(PngCodec::Decode(bytes, width, height, pixels)) << path;
    return pixels;
}

/// The largest difference of a channel between the two pictures, in 1/255.
int Difference(const std::vector<Color>& a, const std::vector<Color>& b) {
    float worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max({worst, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
    return static_cast<int>(std::lround(worst * 255));
}

/// The centre pixel of the picture's part from (x0, y0), `w` x `h` pixels, bottom row first.
std::vector<Color> Part(const std::vector<Color>& picture, int pictureWidth, int x0, int y0, int w, int h) {
    std::vector<Color> part;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) part.push_back(picture[static_cast<size_t>(y) * pictureWidth + x]);
    return part;
}

/// The screen's image of the next frame, as the headless renderer writes it, and the window's picture after it.
struct Pictures {
    std::vector<Color> drawn, shown;
    int drawnWidth = 0, drawnHeight = 0, shownWidth = 0, shownHeight = 0;
};

class WindowPictureTest : public WindowTest {
protected:
    Pictures NextFrame() {
        Pictures p;
        const std::string path = dataDir + "/frame.png";
        ScreenCapture::CaptureScreenshot(path);
        Frames(1);
        p.shown = GrabWindow(window, p.shownWidth, p.shownHeight);
        p.drawn = ReadPng(path, p.drawnWidth, p.drawnHeight);
        return p;
    }
    /// Waits for the window's new size to come back from the display as an event.
    bool Resize(int width, int height) {
        SDL_SetWindowSize(window, width, height);
        for (int i = 0; i < 200; ++i) {
            Window::PumpEvents();
            if (Screen::width() == width && Screen::height() == height) return true;
            SDL_Delay(10);
        }
        return false;
    }
};

TEST_F(WindowPictureTest, TheWindowShowsTheScreenImageOfTheFrame) {
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);
    BuildScene();
    Frames(3);
    Pictures p = NextFrame();
    ASSERT_EQ(p.shownWidth, kWidth);
    ASSERT_EQ(p.shownHeight, kHeight);
    ASSERT_EQ(p.drawnWidth, kWidth);
    ASSERT_EQ(p.drawnHeight, kHeight);
    EXPECT_LE(Difference(p.shown, p.drawn), 1);
    // Not an empty picture, and the right way up: the background at the top, the cube in the middle.
    EXPECT_NEAR(p.shown[static_cast<size_t>(kHeight - 5) * kWidth + kWidth / 2].b, 0.5f, 0.02f);
    EXPECT_GT(p.shown[static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2].r, 0.3f);
}

TEST_F(WindowPictureTest, AResizedWindowIsTheNewScreenAndItsUiFollows) {
    BuildScene();
    ASSERT_TRUE(Resize(180, 320)) << "the display did not report the new size";
    Frames(1);  // the driver takes the drawable's new size at its next swap
    Pictures p = NextFrame();
    ASSERT_EQ(p.shownWidth, 180);
    ASSERT_EQ(p.shownHeight, 320);
    ASSERT_EQ(p.drawnWidth, 180);
    EXPECT_LE(Difference(p.shown, p.drawn), 1);
    // The portrait canvas now fits the width: a pixel for every four canvas units.
    EXPECT_FLOAT_EQ(SceneObject::Find("Canvas")->GetComponent<Canvas>()->scaleFactor(), 0.25f);
}

TEST_F(WindowPictureTest, AScreenSmallerThanTheWindowIsShownWholeBetweenBlackBars) {
    BuildScene();
    Screen::SetResolution(160, 240, false);
    Pictures p = NextFrame();
    ASSERT_EQ(p.shownWidth, kWidth);
    ASSERT_EQ(p.drawnWidth, 160);
    EXPECT_LE(Difference(Part(p.shown, kWidth, 80, 0, 160, 240), p.drawn), 1);
    EXPECT_EQ(Difference(Part(p.shown, kWidth, 0, 0, 80, 240), std::vector<Color>(80 * 240, Color::black)), 0);
    EXPECT_EQ(Difference(Part(p.shown, kWidth, 240, 0, 80, 240), std::vector<Color>(80 * 240, Color::black)), 0);
}

}  // namespace
