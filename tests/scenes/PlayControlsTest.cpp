// The play scene under a pointer: each control is the topmost thing under the finger, the swipe surface lies under
// all of them, and a splash of the water over the screen shows where the finger is.
#include <gtest/gtest.h>

#include "effects/Screenwater_UI.h"
#include "effects/WaterInput.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "scenes/PlayScenes.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class PlayControlsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Input::Reset();
        Time::setFixedDeltaTime(0.02f);
        scenes::RegisterPlayScenes();
        SceneManager::LoadSceneNow(scenes::kPlaySceneIndex);
        Frames(2);
        canvas = SceneObject::Find("Canvas")->GetComponent<Canvas>();
    }
    CanvasLayout::Pen Pen() const { return {canvas->transform()->position(), canvas->scaleFactor(), 1.0f}; }
    /// The screen point (pixels from the bottom left) at the centre of the element at `path`.
    Vector2 Under(const std::string& path) const {
        Vector2 gui = CanvasLayout::Centre(*SceneObject::Find(path), Pen());
        return {gui.x, static_cast<float>(Screen::height()) - gui.y};
    }

    Canvas* canvas = nullptr;
};

TEST_F(PlayControlsTest, EveryControlIsOverTheSwipeSurface) {
    for (const char* control : {"Canvas/Drop", "Canvas/Move", "Canvas/Start", "Canvas/Stop", "Canvas/SettingsButton",
                                "Canvas/Buy"}) {
        SceneObject* under = PointerRouter::ElementAt(Under(control));
        ASSERT_TRUE(under) << control;
        EXPECT_EQ(under, SceneObject::Find(control)) << control << " is under " << under->name();
    }
    SceneObject* open = PointerRouter::ElementAt({0.5f * Screen::width(), 0.75f * Screen::height()});
    ASSERT_TRUE(open);
    EXPECT_EQ(open->name(), "Pan") << "over the cabinet, a press is a swipe";
}

TEST_F(PlayControlsTest, ASplashUnderTheFingerShowsUnderTheFinger) {
    Screenwater_UI* water = Screenwater_UI::Instance;
    ASSERT_TRUE(water && water->field);
    const RippleField& field = *water->field;
    SceneObject* surface = SceneObject::Find("Canvas/Water");
    const Image& image = *surface->GetComponent<Image>();
    const Rect drawn = CanvasLayout::ImageRect(image, CanvasLayout::Centre(*surface, Pen()), canvas->scaleFactor());
    const float cellWidth = drawn.width / static_cast<float>(field.cols() + 1);
    const float cellHeight = drawn.height / static_cast<float>(field.rows() + 1);
    for (Vector2 at : {Vector2(0.3f, 0.7f), Vector2(0.8f, 0.2f), Vector2(0.5f, 0.5f)}) {
        const Vector2 finger(at.x * Screen::width(), at.y * Screen::height());
        ScriptedInput::SetMousePosition(finger);
        Frames(1);
        int column = 0, row = 0;
        WaterInput::PointerCell(field, column, row);
        // Where that cell of the slopes' picture is drawn (its rows go up from the bottom).
        const float x = drawn.x + (static_cast<float>(column) + 0.5f) * cellWidth;
        const float y = drawn.y + drawn.height - (static_cast<float>(row) + 0.5f) * cellHeight;
        EXPECT_NEAR(x, finger.x, 1.5f * cellWidth) << at.x << ", " << at.y;
        EXPECT_NEAR(y, static_cast<float>(Screen::height()) - finger.y, 1.5f * cellHeight) << at.x << ", " << at.y;
    }
}

}  // namespace
