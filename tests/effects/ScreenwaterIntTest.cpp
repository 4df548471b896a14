/*
 * Runs the image-effect form of the water through whole frames and checks its grid, its worker and
 * the blit that draws it. The first frame builds the texture and the ripple field and starts the
 * worker, which steps the field while the tests wait on its step count. New heights reach the
 * texture during later frames, so a test first waits for steps and then runs frames.
 */
#include <gtest/gtest.h>

#include "effects/Screenwater_int.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "tests/effects/WaterTest.h"

using namespace engine;

namespace {

// Nothing is built until a frame runs, so a test can still change fields on the returned
// component.
Screenwater_int* ImageWater() {
    SceneObject* go = SceneObject::Create("Camera");
    auto* water = go->AddComponent<Screenwater_int>();
    water->material = std::make_shared<Material>("Ripple effect");
    return water;
}

TEST_F(WaterTest, ImageEffectBuildsItsOwnTextureAndWorkerAtTheFirstFrame) {
    Screen::SetResolution(1920, 1080);
    Screenwater_int* water = ImageWater();
    EXPECT_FALSE(water->workerRunning());
    Frames(1);
    ASSERT_NE(water->norTex, nullptr);
    EXPECT_EQ(water->norTex->width(), 129);
    EXPECT_EQ(water->norTex->height(), 74) << "72 lines of grid, texture 2 more";
    EXPECT_EQ(water->field->rows(), 72);
    EXPECT_TRUE(water->workerRunning());

    water->splashAtDead(960, 540);
    // The screen point is scaled to the grid: 960 * 128 / 1920 = 64 and 540 * 72 / 1080 = 36.
    EXPECT_EQ(water->modx, 64);
    EXPECT_EQ(water->mody, 36);
    ASSERT_TRUE(WaitForMoreSteps(*water->field, 2));
    ASSERT_TRUE(FramesUntil([&] { return water->norTex->applyCount() > 0; }));

    auto source = std::make_shared<RenderTexture>(64, 32, 0);
    auto destination = std::make_shared<RenderTexture>(64, 32, 0);
    Graphics::ClearBlits();
    water->OnImageRendered(source.get(), destination.get());
    EXPECT_EQ(water->material->GetTexture("_NorTex"), water->norTex);
    ASSERT_EQ(Graphics::blits().size(), 1u);
    EXPECT_EQ(Graphics::blits()[0].kind, Graphics::BlitRecord::Kind::Material);
    EXPECT_EQ(Graphics::blits()[0].material, "Ripple effect");
}

TEST_F(WaterTest, ImageEffectTakesTouchesWhateverTheSwitch) {
    Screenwater_int* water = ImageWater();
    water->waterswitch = false;
    // At zero the touch delay has run out, so the next frame with the button down splashes at
    // once.
    water->reducetime = 0.0f;
    Frames(1);
    ScriptedInput::SetMousePosition(Vector2(1080, 0));
    ScriptedInput::PressMouse(0);
    Frames(1);
    // The pointer is at the right edge with y 0, which would be cell (128, 0). Splashes keep 10
    // cells from the border, giving column 128 - 10 = 118 and row 10.
    EXPECT_EQ(water->column, 118);
    EXPECT_EQ(water->row, 10);
    EXPECT_EQ(water->field->Heights1()[Cell(118, 10)], 1000) << "the switch only holds the steps";
}

TEST_F(WaterTest, ImageEffectDisabledOnceKeepsItsLastPicture) {
    Screenwater_int* water = ImageWater();
    Frames(1);
    water->splashAtDead(540, 960);
    ASSERT_TRUE(WaitForMoreSteps(*water->field, 1));
    water->setEnabled(false);
    ASSERT_TRUE(FramesUntil([&] { return !water->workerRunning(); }));
    water->setEnabled(true);
    // These frames take in any upload left over from the worker, so the counts and the picture
    // read next are final.
    Frames(2);
    const int applies = water->norTex->applyCount();
    const uint64_t steps = water->field->steps();
    std::vector<Color> picture = water->norTex->GetPixels();
    Frames(5);
    EXPECT_FALSE(water->workerRunning()) << "enabling does not restart the worker";
    EXPECT_EQ(water->field->steps(), steps);
    EXPECT_EQ(water->norTex->applyCount(), applies);
    EXPECT_EQ(water->norTex->GetPixels(), picture);
}

TEST_F(WaterTest, ImageEffectWorkerEndsWithItsObject) {
    Screenwater_int* water = ImageWater();
    Frames(1);
    // Held here so that the field outlives the component and its remaining owners can be counted.
    std::shared_ptr<RippleField> field = water->field;
    ASSERT_TRUE(WaitForMoreSteps(*field, 1));
    Object::DestroyImmediate(water->sceneObject());
    Frames(2);
    EXPECT_EQ(field.use_count(), 1) << "the worker was joined and let go of the field";
}

}  // namespace
