/*
 * Checks the pixel side of rendering: what texture formats can store, how coordinates wrap, how
 * PNG data survives a round trip, and how temporary targets and blits behave. Textures hold
 * written pixels apart from the applied ones the renderer reads, so several tests depend on Apply
 * being called first. The pool and blit tests read counters and records kept in static state, so
 * the number and order of calls in them matter.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class TextureTest : public RuntimeTest {};

TEST_F(TextureTest, FormatsStoreWhatTheyCanHold) {
    // The values lie above, below and inside the 0 to 1 range. In byte formats 1.5 clamps to 1 and
    // -0.25 to 0, while 0.5 x 255 = 127.5 and 0.3 x 255 = 76.5 are stored as 128 and 76, so a half
    // goes to the even number. RGB24 has no alpha and reads back 1.
    const Color wide(1.5f, -0.25f, 0.5f, 0.3f);
    struct Case {
        TextureFormat format;
        Color stored;
    };
    const Case cases[] = {
        {TextureFormat::RGBA32, Color(1, 0, 128 / 255.0f, 76 / 255.0f)},
        {TextureFormat::RGB24, Color(1, 0, 128 / 255.0f, 1)},
        {TextureFormat::RGBAFloat, wide},
    };
    for (const Case& c : cases) {
        Texture2D t(4, 2, c.format);
        t.SetPixel(3, 1, wide);
        EXPECT_EQ(t.GetPixel(3, 1), c.stored) << static_cast<int>(c.format);
    }
}

TEST_F(TextureTest, RendererSeesPixelsOnlyAfterApply) {
    Texture2D t(2, 2);
    t.SetPixel(1, 0, Color::red);
    EXPECT_EQ(t.GetPixel(1, 0), Color::red);
    // GetPixel reads the written pixels and Texel the applied ones; they differ until Apply copies
    // the changes over.
    EXPECT_EQ(t.Texel(1, 0), Color::black) << "not applied yet";
    t.Apply();
    EXPECT_EQ(t.Texel(1, 0), Color::red);
    EXPECT_EQ(t.applyCount(), 1);

    LogCapture log;
    // A 2 x 2 texture needs four colours, so three are refused.
    t.SetPixels(std::vector<Color>(3, Color::white));
    EXPECT_TRUE(log.Contains("SetPixels"));
    EXPECT_EQ(t.GetPixel(0, 0), Color::black) << "a wrong-sized array changes nothing";
    // The longer side sets the count: 1024 halves ten times before reaching 1, and the full-size
    // level makes eleven.
    EXPECT_EQ(Texture2D(1024, 512).mipmapCount(), 11);
    EXPECT_EQ(Texture2D(129, 229, TextureFormat::RGBA32, false).mipmapCount(), 1);
}

TEST_F(TextureTest, CoordinatesOutsideFollowTheWrapMode) {
    Texture2D t(3, 1);
    t.SetPixels({Color::red, Color::green, Color::blue});
    struct Case {
        TextureWrapMode mode;
        int x;
        Color expected;
    };
    // For a width of 3, Repeat wraps 3 to 0 and -1 to 2, Clamp stops at 0 or 2, and Mirror
    // reflects at the edge, so 3 becomes 2 and -1 becomes 0.
    const Case cases[] = {
        {TextureWrapMode::Repeat, 3, Color::red},  {TextureWrapMode::Repeat, -1, Color::blue},
        {TextureWrapMode::Clamp, 7, Color::blue},  {TextureWrapMode::Clamp, -4, Color::red},
        {TextureWrapMode::Mirror, 3, Color::blue}, {TextureWrapMode::Mirror, -1, Color::red},
    };
    for (const Case& c : cases) {
        t.wrapMode = c.mode;
        EXPECT_EQ(t.GetPixel(c.x, 0), c.expected) << static_cast<int>(c.mode) << " x " << c.x;
    }
}

TEST_F(TextureTest, PngKeepsPixelsAndTheirOrientation) {
    Texture2D t(3, 2);
    // PNG stores its top row first while row 0 here is the bottom one. Marking two opposite
    // corners differently would expose a missing flip in either direction.
    t.SetPixel(0, 0, Color::red);  // bottom left
    t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    std::vector<uint8_t> png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    // The PNG signature is eight bytes long, with the letters PNG from the second byte on.
    EXPECT_EQ(png[1], 'P');

    // Starts at another size to show that loading resizes the texture.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    // Half alpha was already rounded to a byte when it was set, so both sides hold the same value
    // and exact comparison works.
    EXPECT_EQ(back.GetPixels(), t.GetPixels());
    EXPECT_EQ(back.Texel(0, 0), Color::red) << "LoadImage applies";

    LogCapture log;
    EXPECT_FALSE(back.LoadImage({1, 2, 3, 4}));
    EXPECT_TRUE(log.Contains("LoadImage"));
    EXPECT_EQ(back.width(), 3) << "a bad file leaves the texture as it was";
}

TEST_F(TextureTest, TemporaryPoolReusesReleasedTargetsAndDropsIdleOnes) {
    auto a = RenderTexture::GetTemporary(64, 32, 16);
    auto b = RenderTexture::GetTemporary(64, 32, 16);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isTemporary());
    EXPECT_EQ(RenderTexturePool::inUse(), 2);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_FALSE(a->isTemporary());
    EXPECT_EQ(RenderTexture::GetTemporary(64, 32, 16), a) << "same settings reuse the free target";
    EXPECT_NE(RenderTexture::GetTemporary(64, 32, 0), a) << "another depth is another target";
    // Four requests made three targets: a, b and the one without depth. The third request got a
    // back from the free list.
    EXPECT_EQ(RenderTexturePool::created(), 3);

    LogCapture log;
    RenderTexture owned(8, 8, 0);
    RenderTexture::ReleaseTemporary(&owned);
    RenderTexture::ReleaseTemporary(b);
    // The second release of b is refused because the first already returned it. Together with the
    // target the pool never lent out, that makes two messages.
    RenderTexture::ReleaseTemporary(b);
    EXPECT_EQ(log.Count("is not a temporary render texture in use"), 2);

    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexturePool::free(), 2);
    // Both free targets pass the idle limit and are dropped; the depthless one is still in use and
    // stays however long it is held.
    Frames(RenderTexturePool::maxIdleFrames + 1);
    EXPECT_EQ(RenderTexturePool::free(), 0);
    EXPECT_EQ(RenderTexturePool::inUse(), 1);
    EXPECT_EQ(RenderTexturePool::requests().size(), 4u);
}

TEST_F(TextureTest, BlitsScaleAverageTapsAndAreRecordedInOrder) {
    Screen::SetResolution(40, 20);
    ScreenCapture::keepScreenImage = true;
    Texture2D src(2, 2, TextureFormat::RGBAFloat);
    // Rows start at the bottom: red marks the right column and green the top row, so a result
    // shows which texels were read.
    src.SetPixels({Color(0, 0, 0, 1), Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(1, 1, 0, 1)});
    src.Apply();
    src.name = "src";
    RenderTexture half(1, 1, 0, RenderTextureFormat::ARGBFloat);
    half.name = "half";
    Graphics::Blit(&src, &half);
    EXPECT_EQ(half.pixels()[0], Color(0.5f, 0.5f, 0, 1)) << "the centre of a 2 x 2 image reads all four";

    src.filterMode = FilterMode::Point;
    src.wrapMode = TextureWrapMode::Clamp;
    RenderTexture same(2, 2, 0, RenderTextureFormat::ARGBFloat);
    // For pixel 0 the taps read x = 1, with red 1, and x = -1, clamped to 0 with red 0; their
    // average is 0.5.
    Graphics::BlitMultiTap(&src, &same, nullptr, {{1, 0}, {-1, 0}});
    EXPECT_EQ(same.pixels()[0], Color(0.5f, 0, 0, 1)) << "the right neighbour and the clamped left one";

    Material mat("blur");
    // A null destination means the screen, recorded under its own name and at the resolution set
    // above.
    Graphics::Blit(&src, nullptr, &mat);
    const auto& log = Graphics::blits();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, Graphics::BlitRecord::Kind::Copy);
    EXPECT_EQ(log[0].destination, "half");
    EXPECT_EQ(log[1].tapCount, 2);
    EXPECT_EQ(log[2].material, "blur");
    EXPECT_EQ(log[2].destination, "<screen>");
    EXPECT_EQ(log[2].width, 40);
    // The last pixel is the top right one, so it takes the colour of the source's top right texel,
    // unmixed because of point filtering.
    EXPECT_EQ(Graphics::screen().pixels().back(), Color(1, 1, 0, 1)) << "scaled up onto the screen";
}

}  // namespace
