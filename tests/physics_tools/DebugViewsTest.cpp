/*
 * Checks the on-screen text overlay and the components that recolour or resize a display object to
 * show the state of a body. Overlay tests add lines, let frames pass, and read the labels that the
 * last GUI pass recorded. Display tests paint a renderer with a known colour, change the layer,
 * the sleep state or the collider, and read back the renderer's own material, its scale or its
 * blend weights. One test renders an image and counts pixels.
 */
#include <memory>

#include "ToolsFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/GUI.h"
#include "physics/tools/CapsuleHelper.h"
#include "physics/tools/GVGUI.h"
#include "physics/tools/ShowAutodisabled.h"
#include "physics/tools/ShowPhysxSleeping.h"

using engine::Color;
using engine::SceneObject;
using engine::GUI;
using GV::GVGUI;

namespace {

/// Adds one line from its first OnFrame, as the grabbing hand does.
class AddsInUpdate : public engine::Behaviour {
    ENGINE_COMPONENT(AddsInUpdate, engine::Behaviour)
public:
    // Cleared after the first frame, so a label seen in the second frame could only be one that
    // had not been removed.
    bool once = true;
    void OnFrame() override {
        if (once) GVGUI::Instance()->AddTextU("hello", Color::red, 0);
        once = false;
    }
};

class OverlayTest : public ToolsTest {
protected:
    GVGUI* gui = nullptr;
    // The overlay exists before any test body runs, so it is the one that GVGUI::Instance()
    // returns.
    void SetUp() override {
        ToolsTest::SetUp();
        gui = SceneObject::Create("GUI")->AddComponent<GVGUI>();
    }
    /// The overlay's labels of the last GUI pass.
    std::vector<GUI::LabelRecord> Shown() const { return {GUI::labels().begin(), GUI::labels().end()}; }
};

// The line is added during OnFrame, drawn by the GUI pass of the same frame, and then removed.
// Removing it before that pass would mean it was never seen.
TEST_F(OverlayTest, ALineOfDurationZeroIsDrawnInItsFrameOnly) {
    gui->sceneObject()->AddComponent<AddsInUpdate>();
    Step();
    ASSERT_EQ(1u, Shown().size());
    EXPECT_EQ("hello", Shown()[0].text);
    EXPECT_EQ(Color::red, Shown()[0].color);
    EXPECT_TRUE(gui->updates().empty()) << "removed at the end of its frame";
    Step();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(OverlayTest, ALineStaysForItsDurationOfRealTime) {
    engine::Time::setTimeScale(0);  // real time, not the simulation's
    // Each frame the routine reads the clock, then waits for the frame's end: the line is taken away at the end
    // of the frame after the first reading past its end.
    gui->AddTextE("event", Color::green, 0.09f);
    // The labels come from the last GUI pass, so the removal must fall after the sixth pass and
    // before the seventh.
    Step(6);
    EXPECT_TRUE(GUI::Shows("event"));
    Step(1);
    EXPECT_FALSE(GUI::Shows("event"));
}

// The two kinds are added alternately to show that drawing order does not follow the order of
// adding. Three update lines take 200, 215 and 230, so the first event line lands at 200 + 3 * 15
// = 245.
TEST_F(OverlayTest, UpdateLinesComeFirstFifteenPixelsApart) {
    gui->AddTextE("e0", Color::white, 1);
    gui->AddTextU("u0", Color::red, 1);
    gui->AddTextE("e1", Color::white, 1);
    gui->AddTextU("u1", Color::red, 1);
    gui->AddTextU("u2", Color::blue, 1);
    Step();
    const std::pair<const char*, float> expected[] = {{"u0", 200}, {"u1", 215}, {"u2", 230}, {"e0", 245}, {"e1", 260}};
    ASSERT_EQ(5u, Shown().size());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i].first, Shown()[i].text);
        EXPECT_EQ(expected[i].second, Shown()[i].position.y);
        EXPECT_EQ(20, Shown()[i].position.x);
        EXPECT_EQ(1000, Shown()[i].position.width);
        EXPECT_EQ(100, Shown()[i].position.height);
    }
    EXPECT_EQ(Color::white, GUI::color) << "left at the last line's colour";
}

// The twins have the same text and colour, so only their number can be checked: 2, then 1 after
// the short time is over, then 0. A removal that took every match would already reach 0 at the
// second check.
TEST_F(OverlayTest, TwinLinesShareTheirRemovals) {
    gui->AddTextU("twin", Color::white, 0.49f);
    Step(10);
    gui->AddTextU("twin", Color::white, 0.05f);
    EXPECT_EQ(2u, gui->updates().size());
    Step(10);
    // The short-lived one's routine removed one twin; the one left lives until the long routine ends.
    EXPECT_EQ(1u, gui->updates().size());
    Step(10);
    EXPECT_TRUE(gui->updates().empty());
}

TEST_F(OverlayTest, ASecondOverlayIsReportedAndIgnored) {
    engine::LogCapture log;
    auto* second = SceneObject::Create("GUI2")->AddComponent<GVGUI>();
    EXPECT_EQ(gui, GVGUI::Instance());
    EXPECT_NE(second, GVGUI::Instance());
    EXPECT_TRUE(log.Contains("Got a second instance of the class GV.GVGUI"));
}

class DisplayTest : public ToolsTest {
protected:
    // Every call makes a new material, so a colour change in one test object cannot show up in
    // another through sharing.
    static engine::MeshRenderer* Painted(SceneObject* go, Color c) {
        auto material = std::make_shared<engine::Material>("Paint");
        material->setColor(c);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->setSharedMaterial(material);
        return r;
    }
};

TEST_F(DisplayTest, ShowAutodisabledFollowsTheWorldsLayers) {
    auto* world = MakeWorld();
    auto* go = SceneObject::Create("Body");
    auto* child = SceneObject::Create("Display", go->transform());
    auto* renderer = Painted(child, Color::blue);
    auto* show = go->AddComponent<GV::ShowAutodisabled>();
    const Color yellow{1, 1, 64.0f / 255, 1};
    EXPECT_EQ(yellow, show->disabledColor);
    const struct {
        int layer;
        Color expected;
    } cases[] = {{world->LAYER_STATIC, yellow}, {world->LAYER_DYNAMIC, Color::blue}, {world->LAYER_STATIC, yellow},
                 {3, yellow} /* any other layer leaves it */, {world->LAYER_DYNAMIC, Color::blue}};
    // The order of the cases matters. Layer 3 comes straight after the static layer, so yellow
    // shows that the colour was left as it was; after the dynamic layer, the same rule would give
    // blue.
    for (const auto& c : cases) {
        go->setLayer(c.layer);
        Step();
        EXPECT_EQ(c.expected, renderer->material().color()) << "layer " << c.layer;
    }
    EXPECT_EQ(Color::blue, renderer->sharedMaterial()->color()) << "the shared material is left alone";
}

TEST_F(DisplayTest, ShowPhysxSleepingGreysASleepingBuiltInBody) {
    auto* go = SceneObject::Create("Box");
    go->AddComponent<engine::BoxCollider>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    auto* renderer = Painted(go, Color::red);
    go->AddComponent<GV::ShowPhysxSleeping>();
    Step();
    EXPECT_EQ(Color::red, renderer->material().color());
    body->Sleep();
    Step();
    const float grey = 128.0f / 255;
    EXPECT_EQ(Color(grey, grey, grey, 1), renderer->material().color());
    body->WakeUp();
    Step();
    EXPECT_EQ(Color::red, renderer->material().color());
}

// The scale is the diameter, 2r. The weights of all three cases fit (h / 2r - 1) / 2: a radius of
// 0.5 and height of 2 give (2 - 1) / 2 = 0.5, and a capsule as long as it is wide gives 0, a plain
// ball.
TEST_F(DisplayTest, CapsuleHelperSizesItsDisplayToTheCollider) {
    auto* go = SceneObject::Create("Capsule");
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    auto* display = SceneObject::Create("Display", go->transform());
    Painted(display, Color::green);
    auto* helper = go->AddComponent<GV::CapsuleHelper>();
    const struct {
        float r, h, scale, weight;
    } cases[] = {{0.5f, 2, 1, 0.5f}, {0.25f, 0.5f, 0.5f, 0}, {1, 6, 2, 1}};
    for (const auto& c : cases) {
        capsule->setRadius(c.r);
        capsule->setHeight(c.h);
        helper->UpdateSize();
        EXPECT_EQ(engine::Vector3(c.scale, c.scale, c.scale), display->transform()->localScale());
        EXPECT_FLOAT_EQ(c.weight, helper->GetBlendShapeWeight(0));
        EXPECT_FLOAT_EQ(c.weight, helper->GetBlendShapeWeight(1));
    }
}

TEST_F(DisplayTest, CapsuleDisplayIsDrawnAtTheCollidersLengthAndWidth) {
    // A capsule 1.5 long and 0.5 wide along z, seen from above by an orthographic camera two units across.
    auto* go = SceneObject::Create("Capsule");
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->setDirection(2);
    capsule->setRadius(0.25f);
    capsule->setHeight(1.5f);
    auto* display = SceneObject::Create("Display", go->transform());
    auto* skin = display->AddComponent<engine::SkinnedMeshRenderer>();
    skin->setSharedMesh(engine::PrimitiveMeshes::CapsuleDisplay());
    auto material = std::make_shared<engine::Material>("Paint");
    material->setColor(Color::green);
    skin->setSharedMaterial(material);
    go->AddComponent<GV::CapsuleHelper>()->UpdateSize();
    SceneObject* eye = SceneObject::Create("Eye");
    // Turned 90 degrees about x, the camera looks straight down, so the capsule's z axis runs up
    // the image and its width runs across.
    eye->transform()->SetPositionAndRotation(engine::Vector3(0, 5, 0), engine::Quaternion::Euler(90, 0, 0));
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // This is half the visible height, so 2 units fill 64 pixels at 32 pixels per unit. The length
    // of 1.5 then covers 48 pixels and the width of 0.5 covers 16.
    camera->orthographicSize = 1;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black;
    auto image = std::make_shared<engine::RenderTexture>(64, 64, 24);
    camera->setTargetTexture(image);
    Step();
    const std::vector<Color>& pixels = image->pixels();
    auto painted = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 64 + x].g > 0.1f; };
    int along = 0, across = 0;
    // Counts the painted pixels along the middle column and the middle row, which both cross the
    // capsule's centre. The background is black, so a little green is enough to mark a pixel as
    // painted.
    for (int i = 0; i < 64; ++i) {
        along += painted(32, i);
        across += painted(i, 32);
    }
    EXPECT_NEAR(along, 48, 3) << "1.5 of 2 units long, not a ball";
    EXPECT_NEAR(across, 16, 3) << "0.5 of 2 units wide";
}

TEST_F(DisplayTest, CapsuleHelperColoursOnlyWithABody) {
    auto* go = SceneObject::Create("Capsule");
    go->AddComponent<engine::CapsuleCollider>();
    auto* display = SceneObject::Create("Display", go->transform());
    auto* renderer = Painted(display, Color::green);
    go->AddComponent<GV::CapsuleHelper>();
    Step();
    EXPECT_EQ(Color::green, renderer->material().color()) << "no body: nothing changes";
    // The body arrives after the helper has already run a frame, so a search made only once at
    // creation would miss it.
    go->AddComponent<engine::Rigidbody>()->Sleep();
    Step();
    const float grey = 128.0f / 255;
    EXPECT_EQ(Color(grey, grey, grey, 1), renderer->material().color());
}

}  // namespace
