/*
 * Renders small scenes to a 200 x 100 screen and judges them by the pixels that come out. The
 * fixture sets up a black camera and a canvas with one unit to the pixel, so a canvas position x
 * lands on screen column 100 + x. Swatches cuts sprites of a single flat colour, which makes one
 * sampled pixel enough to tell which sprite is showing. A test changes a component, runs at least
 * one frame so that the change is drawn, and only then samples the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/MeboSpriteAnimation.h"
#include "game/NumberRenderer.h"
#include "game/TexturedGUILabel.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

/// A black 200 x 100 screen with a camera and a canvas whose units are its pixels.
class PicturesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Screen::SetResolution(200, 100);
        ScreenCapture::keepScreenImage = true;
        // The camera clears to black, so a pixel nothing has drawn on compares equal to
        // Color::black and adds nothing to Lit.
        auto* eye = SceneObject::Create("eye")->AddComponent<Camera>();
        eye->clearFlags = CameraClearFlags::SolidColor;
        eye->backgroundColor = Color::black;
        SceneObject* root = SceneObject::Create("Canvas");
        // The same size as the screen: a different reference would scale the canvas and shift
        // every coordinate the tests sample.
        root->AddComponent<Canvas>()->referenceResolution = Vector2(200, 100);
        canvas = root->transform();
    }

    /// GUI coordinates: y down from the top.
    static Color Pixel(int x, int y) { return Graphics::screen().Texel(x, 99 - y); }
    /// Pixels of the box brighter than half.
    static int Lit(int x0, int y0, int x1, int y1) {
        int n = 0;
        // The right and bottom edges are exclusive. The three channels are added before the
        // comparison, so a pixel counts as one when their sum passes 1.5 of a possible 3.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Pixel(x, y).r + Pixel(x, y).g + Pixel(x, y).b > 1.5f;
        return n;
    }

    /// Sprites of one texel each, cut from one texture of these colours.
    static std::vector<SpritePtr> Swatches(const std::vector<Color>& colors, Vector2 size, float pixelsPerUnit = 100) {
        auto sheet = std::make_shared<Texture2D>(static_cast<int>(colors.size()), 1, TextureFormat::RGBA32, false);
        // Point filtering keeps neighbouring colours from blending into a swatch.
        sheet->filterMode = FilterMode::Point;
        sheet->SetPixels(colors);
        sheet->Apply();
        std::vector<SpritePtr> out;
        float n = static_cast<float>(colors.size());
        for (size_t i = 0; i < colors.size(); ++i) {
            auto sprite = std::make_shared<Sprite>("s" + std::to_string(i), size, sheet);
            // The middle half of texel i, clear of its borders. With 10 colours, texel 3 spans 0.3
            // to 0.4 of the width and the rectangle takes 0.325 to 0.375.
            sprite->textureRect = Rect((static_cast<float>(i) + 0.25f) / n, 0.25f, 0.5f / n, 0.5f);
            sprite->pixelsPerUnit = pixelsPerUnit;
            out.push_back(std::move(sprite));
        }
        return out;
    }

    Transform* canvas = nullptr;
};

TEST_F(PicturesTest, SpriteNumberRowShowsEachDigitsPicture) {
    std::vector<Color> shades;
    // Digit d is painted with red d/9, so the red of one pixel names the digit: 3 gives 0.333 and
    // 9 gives 1.
    for (int d = 0; d < 10; ++d) shades.emplace_back(d / 9.0f, 0, 0, 1);
    // Digits keep their own scale under the row: 20 canvas units at one pixel a unit.
    std::vector<SpritePtr> digits = Swatches(shades, Vector2(20, 20), 1.0f);
    auto* digit = Template("Digit", [&](SceneObject& root) {
        root.AddComponent<SpriteRenderer>();
        root.AddComponent<SpriteNumber>()->numbers = digits;
    });
    SceneObject* rowObject = SceneObject::Create("Countdown", canvas);
    rowObject->transform()->setLocalPosition(Vector3(-30, 0, 0));
    rowObject->transform()->setLocalScale(Vector3(20, 20, 1));  // digits 12 apart, 0.6 of the row's units
    auto* row = rowObject->AddComponent<NumberRenderer>();
    row->genaricNumber = digit;
    row->RenderNumber(39);
    Frames(1);
    // The canvas's origin is the middle of the screen: the row starts at x = 70.
    EXPECT_NEAR(Pixel(70, 50).r, 3 / 9.0f, 0.01f);
    // Digits are 20 wide but only 12 apart, so they overlap: the first covers 60 to 80 and the
    // second 72 to 92. Column 84 belongs to the second alone.
    EXPECT_NEAR(Pixel(84, 50).r, 1.0f, 0.01f) << "the second digit, 12 pixels on, shows the 9";
    EXPECT_EQ(Pixel(70, 65), Color::black) << "ten pixels above the middle is the digit's edge";
    row->RenderNumber(4);
    Frames(1);
    EXPECT_EQ(Pixel(70, 50), Color::black) << "04: the first digit shows the picture of 0";
    EXPECT_NEAR(Pixel(84, 50).r, 4 / 9.0f, 0.01f);
}

TEST_F(PicturesTest, SpriteAnimationShowsItsFramesAtTheirNativeSize) {
    std::vector<SpritePtr> frames = Swatches({Color::red, Color::green, Color::blue}, Vector2(20, 20));  // image size
    // The third frame gets a sprite of its own before its size changes. SpritePtr points to a
    // const Sprite, hence the cast; writing through it is legal because the object just made is
    // not const itself.
    frames[2] = std::make_shared<Sprite>(*frames[2]);
    std::const_pointer_cast<Sprite>(frames[2])->size = Vector2(60, 60);
    SceneObject* go = SceneObject::Create("Gif", canvas);
    go->SetActive(false);
    // Smaller than every frame. The 20 pixel frame covers 90 to 110, so green at 108 shows that
    // the image took the sprite's size; at 10 pixels it would end at 105.
    go->AddComponent<Image>()->size = Vector2(10, 10);
    auto* gif = go->AddComponent<MeboSpriteAnimation>();
    gif->SpriteFrames = frames;
    gif->AutoPlay = true;
    gif->Loop = true;
    go->SetActive(true);
    Frames(1, 0.05f);
    EXPECT_EQ(Pixel(100, 50), Color::white) << "the scene's picture until the first advance";
    Frames(4, 0.05f);
    EXPECT_EQ(Pixel(100, 50), Color::green) << "frame 1 after a fifth of a second";
    EXPECT_EQ(Pixel(108, 50), Color::green) << "at its native 20 pixels";
    EXPECT_EQ(Pixel(112, 50), Color::black);
    // Ten frames of 0.05 s have now run. The 60 pixel frame reaches from 70 to 130, which puts 125
    // inside it and outside a 20 pixel one.
    Frames(5, 0.05f);
    EXPECT_EQ(Pixel(125, 50), Color::blue) << "frame 2 is 60 pixels wide";
    // Stopping goes back to the first frame, red, rather than holding the blue one.
    gif->Stop();
    Frames(1, 0.05f);
    EXPECT_EQ(Pixel(100, 50), Color::red);
}

// Draws its text in the GUI pass of each frame, so a test can change the text or the font and see
// the result one frame later. The rectangle has no size: it only gives the pen's start, x 20, and
// the baseline, y 60.
class LabelProbe : public Behaviour {
    ENGINE_COMPONENT(LabelProbe, Behaviour)
public:
    LabelProbe() = default;
    LabelProbe(const LabelProbe&) = default;
    std::shared_ptr<Font> font;
    std::string text;
    void OnGuiPass() override { TexturedGUILabel(Rect(20, 60, 0, 0), text, *font); }
};

TEST_F(PicturesTest, TexturedLabelDrawsEachGlyphFromTheFontTextureOnItsBaseline) {
    auto font = std::make_shared<Font>("label", std::vector<std::string>{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                                       30);
    auto* probe = SceneObject::Create("gui")->AddComponent<LabelProbe>();
    probe->font = font;
    probe->text = "I";
    Frames(1);
    int stroke = Lit(15, 30, 30, 60);
    EXPECT_GT(stroke, 30) << "the I stands on the baseline at y 60, from x 20";
    EXPECT_EQ(Lit(0, 60, 200, 100), 0) << "nothing below the baseline";
    EXPECT_EQ(Lit(30, 0, 200, 100), 0);

    probe->text = "I I\xE2\x80\x8B";  // a space advances; a character the font lacks is skipped
    Frames(1);
    EXPECT_EQ(Lit(15, 30, 30, 60), stroke);
    CharacterInfo i, space;
    ASSERT_TRUE(font->GetCharacterInfo('I', i));
    ASSERT_TRUE(font->GetCharacterInfo(' ', space));
    int second = 20 + static_cast<int>(i.advance + space.advance);
    EXPECT_EQ(Lit(second - 5, 30, second + 10, 60), stroke) << "the second I, one I and one space on";

    font->material->setMainTexture(nullptr);
    Frames(1);
    EXPECT_EQ(Lit(0, 0, 200, 100), 0) << "a font without its texture draws nothing";
}

}  // namespace
