/*
 * Checks the water surface that lives on as one instance across scenes, together with the
 * component that owns the two normal textures. The first frame picks a texture and builds a field
 * whose rows fit it; from then on a timer steps the field and queues uploads that the main thread
 * carries out during a frame. The timer runs beside the test, so cases that read back a splash
 * height switch the water off, and cases that compare pixels stop the timer first. NormalTextures
 * must come before Water where a case needs the screen grid.
 */
#include <gtest/gtest.h>

#include "effects/ScreenNormalTex.h"
#include "effects/Screenwater_UI.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "tests/effects/WaterTest.h"

using namespace engine;

namespace {

TEST_F(WaterTest, NormalTexturesFollowTheScreenOnce) {
    struct Case {
        int width, height, lines;
    };
    // The count of lines is 128 columns times height over width: 128 * 1920 / 1080 = 227.6 gives
    // 228, and 128 * 1080 / 1920 gives 72.
    for (Case c : {Case{1080, 1920, 228}, Case{1920, 1080, 72}, Case{1000, 1000, 128}}) {
        SCOPED_TRACE(c.lines);
        // The first instance keeps its textures, so without a reset the next screen size would not
        // reach them.
        Runtime::Reset();
        Screen::SetResolution(c.width, c.height);
        NormalTextures();
        EXPECT_EQ(ScreenNormalTex::mathscreensize, c.lines);
        EXPECT_EQ(ScreenNormalTex::norTexA->width(), 129);
        EXPECT_EQ(ScreenNormalTex::norTexA->height(), c.lines + 1);
        EXPECT_EQ(ScreenNormalTex::norTexB->width(), 129);
        EXPECT_EQ(ScreenNormalTex::norTexB->height(), 129);
    }
    auto first = ScreenNormalTex::norTexA;
    Handle<SceneObject> second = NormalTextures();
    Frames(1);
    EXPECT_FALSE(second) << "a later instance removes its own object";
    EXPECT_EQ(ScreenNormalTex::norTexA, first);
}

TEST_F(WaterTest, FirstFrameBuildsTheScreenGridAndTheTimerUploadsIt) {
    NormalTextures();
    Screenwater_UI* water = Water();
    EXPECT_EQ(water->material->GetTexture("_NorTex"), nullptr) << "no texture before the grid exists";
    Frames(1);
    ASSERT_EQ(water->norTex, ScreenNormalTex::norTexA);
    EXPECT_EQ(water->field->cols(), 128);
    EXPECT_EQ(water->field->rows(), 228);
    EXPECT_EQ(water->material->GetTexture("_NorTex"), ScreenNormalTex::norTexA);

    water->SplashOther(64, 100);
    ASSERT_TRUE(WaitForMoreSteps(*water->field, 2));
    // Stopped so that the field does not step on between the upload and the comparison below; the
    // frame after it runs the upload already queued.
    water->t->Stop();
    Frames(1);
    ASSERT_GT(water->norTex->applyCount(), 0);
    // The texture shows the field's last step, each channel stored clamped to [0, 1].
    std::vector<Color> pix = water->field->Pixels();
    int sloped = 0;
    for (int y = 0; y < 228; ++y)
        for (int x = 0; x < 129; ++x) {
            Color want = pix[Cell(x, y)];
            Color got = water->norTex->GetPixel(x, y);
            ASSERT_NEAR(got.r, Maths::Clamp01(want.r), 1.0f / 255) << x << "," << y;
            ASSERT_NEAR(got.g, Maths::Clamp01(want.g), 1.0f / 255) << x << "," << y;
            ASSERT_EQ(got.b, 1.0f);
            // Counts cells that have a slope, because a picture that stayed flat would also match
            // the field cell by cell.
            sloped += want.r != 0.0f || want.g != 0.0f;
        }
    EXPECT_GT(sloped, 8) << "the splash has spread into slopes";
    EXPECT_EQ(water->norTex->GetPixel(5, 5), Color(0, 0, 1, 1)) << "still water: no slope, blue 1";
}

TEST_F(WaterTest, UploadsDoNotPileUpWhileTheMainThreadIsHeld) {
    NormalTextures();
    Screenwater_UI* water = Water();
    Frames(1);
    // No frame runs during this wait, so steps go on while the queued upload stays where it is.
    ASSERT_TRUE(WaitForMoreSteps(*water->field, 8));
    EXPECT_EQ(MainThreadDispatcher::pending(), 1u) << "one upload per surface, however many steps";
    int applies = water->norTex->applyCount();
    Frames(1);
    EXPECT_EQ(water->norTex->applyCount(), applies + 1);
}

TEST_F(WaterTest, HeldTouchSplashesFromHalfASecondOnEveryFrame) {
    NormalTextures();
    Screenwater_UI* water = Water();
    ScriptedInput::SetMousePosition(Vector2(540, 960));
    ScriptedInput::PressMouse(0);
    const float dt = 0.05f;
    int firstSplash = -1;
    int splashes = 0;
    for (int frame = 1; frame <= 20; ++frame) {
        Frames(1, dt);
        // A splash sets reducetime to 0.025, which serves here as the sign that one happened in
        // this frame.
        if (water->reducetime == 0.025f) {
            ++splashes;
            if (firstSplash < 0) firstSplash = frame;
        }
    }
    // reducetime runs 5 -> 0 at 10 per second: frame 10 (0.5 s) takes it to 0 and splashes.
    EXPECT_EQ(firstSplash, 10);
    // Each frame takes 10 * 0.05 = 0.5 off, more than the 0.025 left by a splash, so frames 10 to
    // 20 all splash: 11 in total.
    EXPECT_EQ(splashes, 11);
    // The middle of the screen is the middle of the grid: 540 * 128 / 1080 = 64 and 960 * 228 /
    // 1920 = 114.
    EXPECT_EQ(water->column, 64);
    EXPECT_EQ(water->row, 114);
}

TEST_F(WaterTest, TouchesAtTheScreenCornersSplashInsideTheMargin) {
    NormalTextures();
    Screenwater_UI* water = Water([](Screenwater_UI& w) { w.reducetime = 0.0f; });
    struct Case {
        Vector2 pointer;
        int column, row;
    };
    // The margin is 10 cells on each side, so columns stay within 10 to 118 and rows within 10 to
    // 218. The last pointer lies off the screen and lands on the same limits.
    for (Case c : {Case{{0, 0}, 10, 10}, Case{{1080, 1920}, 118, 218}, Case{{-40, 5000}, 10, 218}}) {
        ScriptedInput::SetMousePosition(c.pointer);
        ScriptedInput::PressMouse(0);
        Frames(1);
        EXPECT_EQ(water->column, c.column);
        EXPECT_EQ(water->row, c.row);
        // A frame with the button up makes the next case a fresh press.
        ScriptedInput::ReleaseMouse(0);
        Frames(1);
    }
}

TEST_F(WaterTest, SwitchedOffWaterTakesNoTouchesButKeepsSplashesForLater) {
    NormalTextures();
    Screenwater_UI* water = Water([](Screenwater_UI& w) {
        w.waterswitch = false;
        w.reducetime = 0.0f;
    });
    Frames(1);
    ScriptedInput::PressMouse(0);
    Frames(3);
    // A touch splash would have set this to 0.025.
    EXPECT_EQ(water->reducetime, 0.0f) << "no touch splash";
    LogCapture log;
    water->splashAtDead(500, 500);
    // While the water is off splashAtDead does not log its line, whereas SplashOther below still
    // writes to the field.
    EXPECT_FALSE(log.Contains("iiiiiiiiiiiiiiiiiiii"));

    water->SplashOther(64, 64);
    std::vector<int32_t> h = water->field->Heights1();
    EXPECT_EQ(h[Cell(64, 64)], 1000);
    EXPECT_EQ(water->field->steps(), 0u) << "the timer has never stepped a switched-off field";
    water->waterswitch = true;
    ASSERT_TRUE(WaitForMoreSteps(*water->field, 1));
    EXPECT_NE(water->field->Heights2()[Cell(64, 64)], 0) << "the heights start moving";
}

TEST_F(WaterTest, SplashAtDeadNamesTheCellUnderAScreenPoint) {
    NormalTextures();
    Screenwater_UI* water = Water([](Screenwater_UI& w) { w.waterswitch = false; });
    Frames(1);
    water->waterswitch = true;
    LogCapture log;
    // The step may run at any moment now: the stored cell and the log line are what this checks.
    water->splashAtDead(270, 480);
    // 270 * 128 / 1080 = 32 and 480 * 228 / 1920 = 57.
    EXPECT_EQ(water->modx, 32);
    EXPECT_EQ(water->mody, 57);
    EXPECT_TRUE(log.Contains("iiiiiiiiiiiiiiiiiiii"));
    water->splashAtDead(1, 1);
    // 1 * 128 / 1080 is about 0.12, cut to column 0, which lies outside the 10-cell margin.
    EXPECT_EQ(water->modx, 0) << "stored as computed; the splash itself is kept on the grid";
}

TEST_F(WaterTest, LaterSceneCopyHandsOverItsSettingsAndLeaves) {
    NormalTextures();
    Screenwater_UI* living = Water([](Screenwater_UI& w) { w.waterswitch = false; });
    Frames(1);
    living->SplashOther(64, 64);
    auto material = std::make_shared<Material>("Square water");
    // The copy leaves waterswitch at its default, true, while the living instance has it off, so a
    // change of the switch shows that the settings were handed over.
    Screenwater_UI* copy = Water([&](Screenwater_UI& w) {
        w.mousekey = false;
        w.material = material;
        w.ok = false;
    });
    // Only the pointer is tested; the object behind it is gone and must not be read.
    EXPECT_FALSE(IsAlive(copy)) << "removed before its first frame";
    EXPECT_EQ(Screenwater_UI::Instance.get(), living);
    EXPECT_FALSE(living->mousekey);
    EXPECT_FALSE(living->ok);
    EXPECT_TRUE(living->waterswitch) << "the copy's own switch came along";
    EXPECT_EQ(living->material, material);
    EXPECT_EQ(living->norTex, ScreenNormalTex::norTexB);
    EXPECT_EQ(material->GetTexture("_NorTex"), ScreenNormalTex::norTexB);
    // With mousekey false the square norTexB is used, which is 129 lines high, so the grid is
    // rebuilt with 128 rows.
    EXPECT_EQ(living->field->rows(), 128);
    for (int32_t v : living->field->Heights1()) ASSERT_EQ(v, 0) << "the field restarts flat";
}

TEST_F(WaterTest, GridFollowsItsTextureWhenTheScreenTurnsBetweenScenes) {
    Screen::SetResolution(1920, 1080);
    NormalTextures();
    Screenwater_UI* living = Water([](Screenwater_UI& w) { w.waterswitch = false; });
    Frames(1);
    ASSERT_EQ(living->field->rows(), 72);
    // The next scene, on a portrait screen: its texture owner leaves, but the count of lines changes.
    Screen::SetResolution(1080, 1920);
    NormalTextures();
    EXPECT_EQ(ScreenNormalTex::mathscreensize, 228);
    Water([](Screenwater_UI& w) { w.waterswitch = false; });
    // The 73-line texture from the first scene stays in use although the shared line count is now
    // 228. Rows therefore follow the texture: 73 - 1 = 72.
    EXPECT_EQ(living->field->rows(), 72) << "228 lines would step past the 73-line texture";
    living->SplashOther(64, 500);
    // Row 500 is held to 72 - 10 = 62.
    EXPECT_EQ(living->field->Heights1()[Cell(64, 62)], 1000) << "clamped to the grid it has";
    living->waterswitch = true;
    ASSERT_TRUE(WaitForMoreSteps(*living->field, 2));
    living->t->Stop();
    Frames(1);
    EXPECT_GT(living->norTex->applyCount(), 0) << "uploads fit the texture";
}

TEST_F(WaterTest, DestroyingTheLivingInstanceStopsItsTimer) {
    NormalTextures();
    Screenwater_UI* water = Water();
    Frames(1);
    ASSERT_TRUE(WaitForMoreSteps(*water->field, 1));
    // This copy keeps the field alive after the component is gone, and its use count shows whether
    // the timer still holds on to it.
    std::shared_ptr<RippleField> field = water->field;
    Object::DestroyImmediate(water->sceneObject());
    EXPECT_EQ(Screenwater_UI::Instance.get(), nullptr);
    // Gives a tick or an upload still queued at destruction the chance to finish and drop its
    // reference.
    Frames(2);
    EXPECT_EQ(field.use_count(), 1) << "the timer and its tick are gone";
    Screenwater_UI* next = Water();
    EXPECT_EQ(Screenwater_UI::Instance.get(), next) << "a new instance takes over";
}

TEST_F(WaterTest, WithoutNormalTexturesTheFieldStillRuns) {
    Screenwater_UI* water = Water();
    Frames(1);
    EXPECT_EQ(water->norTex, nullptr);
    EXPECT_EQ(water->field->rows(), 0) << "no aspect grid was computed";
    ASSERT_TRUE(water->field->built());
    ASSERT_TRUE(WaitForMoreSteps(*water->field, 1));
    Frames(2);
    // Grey at 0.5 differs from still water on the screen grid, which shows (0, 0, 1, 1).
    EXPECT_EQ(water->field->Pixels().back(), Color(0.5f, 0.5f, 0.5f, 1.0f));
}

}  // namespace
