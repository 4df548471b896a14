/*
 * Renders small scenes and judges them by the colours of single pixels or by counts of bright
 * pixels, which tolerate differences in how glyphs are rasterised. The fixture sets up a small
 * black screen, a test adds its GUI or canvas objects and runs a frame, and the helpers then read
 * the screen in coordinates that run down from the top. What a test changes after a frame shows up
 * in the pixels only once another frame has run.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/Text.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

/// A black screen of 200 x 100 pixels with a camera, read back after each frame.
class DrawingTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Screen::SetResolution(200, 100);
        ScreenCapture::keepScreenImage = true;
        auto* eye = SceneObject::Create("eye")->AddComponent<Camera>();
        eye->clearFlags = CameraClearFlags::SolidColor;
        eye->backgroundColor = Color::black;
    }
    /// GUI coordinates: y down from the top.
    static Color Pixel(int x, int y) { return Graphics::screen().Texel(x, 99 - y); }
    /// How many pixels of the box are brighter than `level` in red, green and blue.
    static int Bright(int x0, int y0, int x1, int y1, float level = 0.5f) {
        // The box is half open, so x1 and y1 are left out. All three channels must pass the level,
        // so white counts but pure red or yellow does not.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Color c = Pixel(x, y);
                n += c.r > level && c.g > level && c.b > level;
            }
        return n;
    }
};

class BoxAndLabel : public Behaviour {
    ENGINE_COMPONENT(BoxAndLabel, Behaviour)
public:
    void OnGuiPass() override {
        // The box comes before the colour change, so its caption stays white while the label turns
        // yellow; swapping the order would tint the caption.
        GUI::Box(Rect(0, 75, 200, 25), "Help");
        GUI::color = Color::yellow;
        GUI::Label(Rect(10, 10, 180, 30), "Score");
    }
};

TEST_F(DrawingTest, GuiBoxesAndLabelsAreDrawnOverTheCameras) {
    SceneObject::Create("gui")->AddComponent<BoxAndLabel>();
    Frames(1);
    // Near the left edge of the plate, clear of the caption, which is looked for around the middle
    // of the width.
    Color plate = Pixel(5, 80);
    EXPECT_GT(plate.r, 0.03f) << "the box is a dark plate over the black scene";
    EXPECT_LT(plate.r, 0.3f);
    EXPECT_GT(Bright(80, 75, 120, 100), 5) << "its caption is drawn in white";
    // Yellow is told from white by its low blue. The point checked at the end, (150, 50), lies
    // between the label, which ends at y 40, and the box, which starts at 75.
    int yellow = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 100; ++x) yellow += Pixel(x, y).r > 0.5f && Pixel(x, y).b < 0.2f;
    EXPECT_GT(yellow, 20) << "the label takes the GUI colour";
    EXPECT_EQ(Pixel(150, 50), Color::black);
}

TEST_F(DrawingTest, TheCanvasDrawsItsElementsScaledAndFadedByTheirGroup) {
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>()->referenceResolution = Vector2(400, 200);  // half a unit a pixel
    SceneObject* square = SceneObject::Create("Square", root->transform());
    // The canvas centre is pixel (100, 50). At half scale, -100 units are 50 pixels left, which
    // gives x 50, and the 40 units of size become pixels 40 to 60. So 41 is inside the square and
    // 37 is outside.
    square->transform()->setLocalPosition(Vector3(-100, 0, 0));
    auto* image = square->AddComponent<Image>();
    image->color = Color::red;
    image->size = Vector2(40, 40);
    SceneObject* label = SceneObject::Create("Label", root->transform());
    label->transform()->setLocalPosition(Vector3(100, 0, 0));
    auto* text = label->AddComponent<Text>();
    text->text = "HI";
    text->color = Color::white;
    text->fontSize = 40;
    SceneObject* stick = SceneObject::Create("Stick", root->transform());
    // Canvas y runs up while Pixel's runs down: 60 units up are 30 pixels, so the stick's centre
    // is at y 50 - 30 = 20. Its radius of 30 units is 15 pixels, which leaves the screen centre
    // black.
    stick->transform()->setLocalPosition(Vector3(0, 60, 0));
    stick->AddComponent<OnScreenJoystick>()->radius = 30;
    Frames(1);

    // The square: 20 pixels wide around (50, 50).
    EXPECT_GT(Pixel(50, 50).r, 0.9f);
    EXPECT_GT(Pixel(41, 41).r, 0.9f);
    EXPECT_EQ(Pixel(37, 50), Color::black) << "outside its scaled size";
    EXPECT_GT(Bright(130, 35, 170, 65), 20) << "the text is drawn at (150, 50)";
    EXPECT_GT(Pixel(100, 20).r, 0.5f) << "the joystick's knob";
    EXPECT_EQ(Pixel(100, 50), Color::black);

    // The group sits on the canvas root and fades the elements below it. Full red at alpha 0.5
    // over black reads as 0.5.
    root->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Frames(1);
    EXPECT_NEAR(Pixel(50, 50).r, 0.5f, 0.02f) << "half faded by the group";
    root->GetComponent<CanvasGroup>()->alpha = 0.0f;
    Frames(1);
    EXPECT_EQ(Pixel(50, 50), Color::black);
    // Bright does not count pure red, so the square has its own check above and this one covers
    // the white text and other light pixels.
    EXPECT_EQ(Bright(0, 0, 200, 100, 0.1f), 0) << "nothing of a group at alpha 0";
}

}  // namespace
