/*
 * Renders small scenes with cameras and checks the resulting pixels, the order of the render hooks
 * and the state left behind. MakeCamera and MakeBox build a scene, Frames runs it, and the tests
 * then read a render target, the screen or a file. HookProbe and CopyEffect append to one shared
 * event list, which SetUp clears, so a test can compare the whole order of a frame. A camera
 * without a target texture draws to the screen, whose pixels are produced only while something
 * reads them; tests that inspect the screen directly therefore set ScreenCapture::keepScreenImage
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngCodec.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

std::vector<std::string>& events() {
    // One list for all probes in the process, so entries from different objects keep their
    // relative order. It outlives a single test and has to be cleared between tests.
    static std::vector<std::string> e;
    return e;
}

/// Notes the render hooks it hears, with the camera rendering.
class HookProbe : public Behaviour {
    ENGINE_COMPONENT(HookProbe, Behaviour)
public:
    // Declaring a copy constructor suppresses the implicit default one, so both are written out.
    HookProbe() = default;
    HookProbe(const HookProbe&) = default;
    std::string label;
    void OnCameraBegin() override { Note("pre"); }
    void OnBeforeRender() override { Note("will"); }
    void OnCameraEnd() override { Note("post"); }
    // A disabled component gets no first frame, so its routine does not start and it logs no
    // endOfFrame entry.
    void OnFirstFrame() override { StartRoutine(AtEndOfFrame()); }

private:
    Routine AtEndOfFrame() {
        // The routine suspends here and resumes once the frame's rendering is over, then logs a
        // single entry and ends.
        co_await EndOfFrame{};
        events().push_back(label + ":endOfFrame");
    }
    void Note(const char* what) {
        // The current camera is null outside rendering, which is logged as "none". During
        // rendering an entry reads like "box:will@early": label, hook, camera.
        Camera* c = Camera::current();
        events().push_back(label + ":" + what + "@" + (c ? c->sceneObject()->name() : "none"));
    }
};

/// An image effect that notes its images and copies through.
class CopyEffect : public Behaviour {
    ENGINE_COMPONENT(CopyEffect, Behaviour)
public:
    CopyEffect() = default;
    CopyEffect(const CopyEffect&) = default;
    std::string label;
    // Kept so that tests can compare which image went where; both stay null if the effect never
    // runs.
    RenderTexture* seenSource = nullptr;
    RenderTexture* seenDestination = nullptr;
    bool hasImageRendered() const override { return true; }
    void OnImageRendered(RenderTexture* source, RenderTexture* destination) override {
        seenSource = source;
        seenDestination = destination;
        events().push_back(label + ":image " + std::to_string(source->width()) + "x" +
                           std::to_string(source->height()));
        // The effect has to fill its destination itself, or the next effect would read an image
        // without the scene. A null destination stands for the screen and is passed on as it is.
        Graphics::Blit(source, destination);
    }
};

class CameraTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Without this, entries of an earlier test in the same process would precede the ones a
        // test expects.
        events().clear();
    }

    static Camera* MakeCamera(const char* name, Vector3 position, std::shared_ptr<RenderTexture> target) {
        SceneObject* go = SceneObject::Create(name);
        go->transform()->setPosition(position);
        auto* camera = go->AddComponent<Camera>();
        // A null target makes the camera draw to the screen.
        camera->setTargetTexture(std::move(target));
        camera->backgroundColor = Color::black;
        return camera;
    }

    static SceneObject* MakeBox(const char* name, Vector3 position, Color color, const char* shader = "Standard") {
        SceneObject* go = SceneObject::Create(name);
        go->transform()->setPosition(position);
        go->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube());
        // Each box gets its own material, so colouring one leaves the others alone.
        auto material = std::make_shared<Material>(name, shader);
        material->setColor(color);
        go->AddComponent<MeshRenderer>()->setSharedMaterial(material);
        return go;
    }

    static Color Centre(RenderTexture& t) {
        // Pixels are stored row by row: for 64 x 48 the index is 24 * 64 + 32 = 1568.
        return t.pixels()[static_cast<size_t>(t.height() / 2) * t.width() + t.width() / 2];
    }
};

TEST_F(CameraTest, DrawsTheNearestBoxFacingTheCameraAndSkipsCulledLayers) {
    auto target = std::make_shared<RenderTexture>(64, 48, 24);
    MakeCamera("cam", Vector3(0, 0, -5), target);
    MakeBox("far", Vector3(0, 0, 3), Color::blue);
    SceneObject* near = MakeBox("near", Vector3(0, 0, 0), Color::red);
    Frames(1);
    Color centre = Centre(*target);
    // This test adds no light, yet the face turned to the camera must come out almost fully
    // bright.
    EXPECT_GT(centre.r, 0.9f) << "the front face is lit head-on";
    EXPECT_EQ(centre.b, 0.0f);
    EXPECT_EQ(target->pixels()[0], Color::black) << "the corner shows the background";

    near->setLayer(5);
    target->Clear(true, true, Color::white);
    Camera* cam = SceneObject::Find("cam")->GetComponent<Camera>();
    // All bits but bit 5 stay set, so the near box drops out and the far one, still on its
    // original layer, shows through.
    cam->cullingMask = ~(1 << 5);
    Frames(1);
    EXPECT_GT(Centre(*target).b, 0.9f) << "the near box is on a culled layer";
}

TEST_F(CameraTest, FacesAreLitByTheDirectionalLight) {
    auto target = std::make_shared<RenderTexture>(16, 16, 24);
    MakeCamera("cam", Vector3(0, 0, -5), target);
    MakeBox("box", Vector3::zero, Color::white);
    auto* sun = SceneObject::Create("sun")->AddComponent<Light>();
    sun->lightType = LightType::Directional;
    // The camera looks along +z and sees the face whose normal is -z. Light travelling towards -z
    // strikes the opposite face, and turning it round makes it hit the visible face head-on.
    sun->transform()->setForward(Vector3(0, 0, -1));  // shining on the back face only
    Frames(1);
    EXPECT_NEAR(Centre(*target).r, 0.35f, 0.01f) << "the face seen gets only the ambient part";
    sun->transform()->setForward(Vector3(0, 0, 1));
    Frames(1);
    EXPECT_EQ(Centre(*target), Color::white);
}

TEST_F(CameraTest, DebugLinesLastTheirFrameOrTheirDuration) {
    auto target = std::make_shared<RenderTexture>(32, 32, 24);
    Camera* cam = MakeCamera("cam", Vector3(0, 0, -5), target);
    // Projects a world point and reads the pixel under it. The fractions are cut off and the row
    // length is fixed at 32, so the point must be in view of this target.
    auto pixelOn = [&](Vector3 p) {
        Vector3 s = cam->WorldToScreenPoint(p);
        return target->pixels()[static_cast<size_t>(s.y) * 32 + static_cast<size_t>(s.x)];
    };
    DebugLines::DrawLine(Vector3(-2, 0.5f, 0), Vector3(2, 0.5f, 0), Color::red);
    // A ray is given by its start and an offset, so this one ends at (2, -0.5, 0), parallel to the
    // red line but below it.
    DebugLines::DrawRay(Vector3(-2, -0.5f, 0), Vector3(4, 0, 0), Color::green, 0.5f);
    Frames(1, 0.1f);
    EXPECT_EQ(pixelOn(Vector3(1, 0.5f, 0)), Color::red);
    EXPECT_EQ(pixelOn(Vector3(1, -0.5f, 0)), Color::green);
    Frames(1, 0.1f);
    EXPECT_EQ(pixelOn(Vector3(1, 0.5f, 0)), Color::black) << "a line without duration lasts one frame";
    EXPECT_EQ(pixelOn(Vector3(1, -0.5f, 0)), Color::green);
    // Seven frames of 0.1 s make 0.7 s, past the green line's 0.5 s; by then the list itself must
    // be empty, not merely undrawn.
    Frames(5, 0.1f);
    EXPECT_TRUE(DebugLines::lines().empty());
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    Screen::SetResolution(800, 600);
    Camera* cam = MakeCamera("cam", Vector3(1, 2, -10), nullptr);
    cam->transform()->setEulerAngles(Vector3(10, 20, 0));
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(3, -1, 4), Vector3(-2, 5, 20)}) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // The screen point carries its depth in z, which is what lets one pixel lead back to
            // one world point.
            EXPECT_TRUE(Vector3::Distance(cam->ScreenToWorldPoint(s), p) < 1e-3f) << ortho << " " << p.ToString();
            Ray ray = cam->ScreenPointToRay(s);
            // The direction is taken from the ray's own origin and not from the camera, because
            // orthographic rays start at different places. A dot product of 1 between unit vectors
            // means that the ray runs through p.
            Vector3 toP = (p - ray.origin).normalized();
            EXPECT_NEAR(Vector3::Dot(toP, ray.direction), 1.0f, 1e-4f);
        }
    }
    cam->orthographic = false;
    cam->transform()->setRotation(Quaternion::identity);
    // The point shares the camera's x and y, so with no rotation it falls on the middle of 800 x
    // 600, at a depth of 0 - (-10) = 10.
    Vector3 ahead = cam->WorldToScreenPoint(Vector3(1, 2, 0));
    EXPECT_NEAR(ahead.x, 400.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 300.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f) << "z is the distance in front of the camera";
}

TEST_F(CameraTest, CamerasRenderByDepthWithTheirHooksInFrameOrder) {
    Screen::SetResolution(32, 16);
    Camera* late = MakeCamera("late", Vector3(0, 0, -5), std::make_shared<RenderTexture>(16, 16, 24));
    Camera* early = MakeCamera("early", Vector3(0, 0, -5), std::make_shared<RenderTexture>(16, 16, 24));
    // The camera created first gets the higher depth, so creation order alone would give the wrong
    // sequence.
    late->depth = 1;
    early->depth = -1;
    late->sceneObject()->AddComponent<HookProbe>()->label = "late";
    SceneObject* box = MakeBox("box", Vector3::zero, Color::green);
    auto* probe = box->AddComponent<HookProbe>();
    probe->label = "box";
    probe->setEnabled(false);  // still told: a disabled component hears that its object is about to render
    SceneObject* hidden = MakeBox("behind", Vector3(0, 0, -20), Color::green);
    hidden->AddComponent<HookProbe>()->label = "behind";
    auto* effect = late->sceneObject()->AddComponent<CopyEffect>();
    effect->label = "late";

    Frames(1);
    // The early camera has no probe, so only the box is heard while it renders. The late one logs
    // its begin hook, the box, its effect and its end hook. Routines finish after both cameras,
    // and the disabled box probe has none. The image is 16x16, the size of the target and not of
    // the 32 x 16 screen.
    std::vector<std::string> expected{"box:will@early", "late:pre@late", "box:will@late", "late:image 16x16",
                                      "late:post@late", "late:endOfFrame", "behind:endOfFrame"};
    EXPECT_EQ(events(), expected) << "the box behind the cameras is never told";
    EXPECT_EQ(effect->seenDestination, late->targetTexture().get());
    EXPECT_TRUE(effect->seenSource->isTemporary() == false) << "the chain's source went back to the pool";
    // Zero means that each temporary image taken for the effects was handed back.
    EXPECT_EQ(RenderTexturePool::inUse(), 0);
    EXPECT_EQ(Camera::current(), nullptr);
    EXPECT_GT(Centre(*late->targetTexture()).g, 0.9f) << "the effect copied the image into the target";
    EXPECT_EQ(early->renderCount(), 1);
}

TEST_F(CameraTest, ImageEffectChainPassesEachImageToTheNextAndEndsOnTheScreen) {
    Screen::SetResolution(40, 20);
    ScreenCapture::keepScreenImage = true;
    Camera* cam = MakeCamera("cam", Vector3(0, 0, -5), nullptr);
    MakeBox("box", Vector3::zero, Color::red);
    auto* first = cam->sceneObject()->AddComponent<CopyEffect>();
    auto* second = cam->sceneObject()->AddComponent<CopyEffect>();
    auto* off = cam->sceneObject()->AddComponent<CopyEffect>();
    off->setEnabled(false);
    Frames(1);
    // The two enabled effects share one intermediate image: what the first writes is what the
    // second reads.
    EXPECT_EQ(first->seenDestination, second->seenSource);
    EXPECT_EQ(second->seenDestination, nullptr) << "the last effect writes the screen";
    // A disabled effect is left out of the chain, so its pointer keeps its initial null.
    EXPECT_EQ(off->seenSource, nullptr);
    EXPECT_GT(Centre(Graphics::screen()).r, 0.9f);
    EXPECT_EQ(RenderTexturePool::inUse(), 0);

    ScreenCapture::keepScreenImage = false;
    // White is neither the background nor the box colour, so any drawing on the centre would show.
    Graphics::screen().Clear(true, true, Color::white);
    Frames(1);
    EXPECT_EQ(Centre(Graphics::screen()), Color::white) << "nothing reads the screen: no pixels drawn";
    EXPECT_EQ(first->seenDestination, second->seenSource) << "while the chain still runs";
}

TEST_F(CameraTest, CommandBufferGrabsTheImageAfterTheSky) {
    auto target = std::make_shared<RenderTexture>(20, 10, 24);
    Camera* cam = MakeCamera("cam", Vector3(0, 0, -5), target);
    MakeBox("box", Vector3::zero, Color::red);
    auto grab = std::make_shared<CommandBuffer>();
    grab->name = "grab";
    int id = Shader::PropertyToID("_Copy");
    // A width and height of -1 take the camera's own size, which is why the copy is expected to be
    // 20 x 10. The commands run in the order added: the temporary must exist before the blit fills
    // it and the global name refers to it.
    grab->GetTemporaryRT(id, -1, -1, 0, FilterMode::Bilinear);
    grab->Blit(BuiltinTarget::CurrentActive, id);
    grab->SetGlobalTexture("_Grabbed", id);
    cam->AddCommandBuffer(CameraEvent::AfterSkybox, grab);
    Frames(2);
    // The buffer runs once per render of its camera, so two frames make two executions.
    EXPECT_EQ(grab->executions(), 2);
    auto copy = std::dynamic_pointer_cast<RenderTexture>(Shader::GetGlobalTexture("_Grabbed"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->width(), 20);
    EXPECT_EQ(copy->height(), 10);
    // The opaque box is already drawn when the sky is finished, so the grabbed image contains it.
    EXPECT_GT(Centre(*copy).r, 0.9f);
    EXPECT_EQ(RenderTexturePool::inUse(), 0) << "the camera gives its buffers' temporaries back";

    // Removal names the same event and buffer as the addition. The count staying at 2 after
    // another frame shows that it no longer runs.
    cam->RemoveCommandBuffer(CameraEvent::AfterSkybox, grab);
    Frames(1);
    EXPECT_EQ(grab->executions(), 2);
    EXPECT_EQ(cam->commandBufferCount(), 0);
}

TEST_F(CameraTest, ReplacementShaderDrawsOnlyMatchingObjects) {
    auto target = std::make_shared<RenderTexture>(32, 32, 24);
    Camera* cam = MakeCamera("cam", Vector3(0, 0, -5), target);
    MakeBox("glass", Vector3::zero, Color::red, "Glass");
    MakeBox("wall", Vector3(0, 0, 3), Color::blue);
    // The tag is set on the shader that Find returns, which the glass box's material also uses. It
    // then differs from the replacement's tag value, and the glass in front is left out.
    Shader::Find("Glass")->tags["RenderType"] = "Transparent";
    cam->SetReplacementShader(Shader::Find("shadow"), "RenderType");
    Frames(1);
    EXPECT_GT(Centre(*target).b, 0.9f) << "only the opaque wall matches the replacement";
    cam->ResetReplacementShader();
    Frames(1);
    EXPECT_GT(Centre(*target).r, 0.9f);
}

TEST_F(CameraTest, ScreenshotShowsTheSceneAndLines) {
    Screen::SetResolution(48, 32);
    Camera* cam = MakeCamera("cam", Vector3(0, 0, -5), nullptr);
    // Alpha 0 makes the background transparent, so the opaque white expected below can only come
    // from the screenshot forcing alpha to 1.
    cam->backgroundColor = Color(1, 1, 1, 0);
    MakeBox("box", Vector3::zero, Color::red);
    auto* line = SceneObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({Vector3(-3, -1.2f, 0), Vector3(3, -1.2f, 0)});
    line->startColor = line->endColor = Color::black;
    Frames(1);
    std::string path = dataDir + "/shot.png";
    ScreenCapture::CaptureScreenshot(path);
    // The capture call only asks for the image; the file is read after a further frame has run.
    Frames(1);
    auto bytes = AtomicFile::Read(path);
    ASSERT_TRUE(bytes);
    int w = 0, h = 0;
    std::vector<Color> pixels;
    ASSERT_TRUE(PngCodec::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end()), w, h, pixels));
    ASSERT_EQ(w, 48);
    ASSERT_EQ(h, 32);
    // Row 16, column 24 is the centre of the 48 x 32 image. Testing green as well as red tells the
    // box from the white background.
    EXPECT_GT(pixels[16 * 48 + 24].r, 0.9f);
    EXPECT_LT(pixels[16 * 48 + 24].g, 0.1f);
    EXPECT_EQ(pixels[0], Color::white) << "a screenshot is opaque";
    // The line runs at y = -1.2, below the box, whose lower edge is at -0.5, so the pixel belongs
    // to the line alone.
    Vector3 onLine = cam->WorldToScreenPoint(Vector3(2.5f, -1.2f, 0));
    EXPECT_EQ(pixels[static_cast<size_t>(onLine.y) * 48 + static_cast<size_t>(onLine.x)], Color::black);
}

}  // namespace

namespace {

/// Reads the rendered image back the way a screenshot script does, after the camera has rendered.
class ReadBack : public Behaviour {
    ENGINE_COMPONENT(ReadBack, Behaviour)
public:
    ReadBack() = default;
    ReadBack(const ReadBack&) = default;
    // Null until the camera has rendered once, then replaced on each render.
    std::shared_ptr<Texture2D> copy;
    void OnCameraEnd() override {
        copy = std::make_shared<Texture2D>(Screen::width(), Screen::height());
        // The read happens in the camera's end hook, when the image is complete.
        copy->ReadPixels(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), 0, 0);
    }
};

TEST_F(CameraTest, FloorReachingBehindTheEyeIsClippedAtTheNearPlaneAndReadBack) {
    Screen::SetResolution(40, 30);
    // ReadPixels needs real screen pixels, and they are not drawn unless the screen image is kept.
    ScreenCapture::keepScreenImage = true;
    Camera* cam = MakeCamera("cam", Vector3(0, 1, 0), nullptr);
    cam->transform()->setEulerAngles(Vector3(20, 0, 0));
    SceneObject* floor = MakeBox("floor", Vector3(0, -0.5f, 0), Color::green);
    // The floor reaches 100 units to each side, so some of its corners lie behind the eye.
    // Projected without clipping, they would land at mirrored positions and spoil the picture.
    floor->transform()->setLocalScale(Vector3(200, 1, 200));
    auto* reader = cam->sceneObject()->AddComponent<ReadBack>();
    Frames(1);
    ASSERT_TRUE(reader->copy);
    // Row 0 is the bottom of the image and row 29 the top, so the camera, tilted down by 20
    // degrees, sees floor in one and background in the other.
    EXPECT_GT(reader->copy->GetPixel(20, 0).g, 0.3f) << "the floor fills the bottom of the view";
    EXPECT_EQ(reader->copy->GetPixel(20, 29), Color::black) << "the sky above the horizon";
}

TEST_F(CameraTest, GlobalValuesAndKeywordsAreOneTable) {
    Shader::SetGlobalFloat("dis", 0.5f);
    Shader::SetGlobalVector("lightdir", Vector4(0, -1, 0, 0));
    Shader::EnableKeyword("SHADOWS_ON");
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("dis"), 0.5f);
    EXPECT_EQ(Shader::GetGlobalVector("lightdir"), Vector4(0, -1, 0, 0));
    // A matrix that was never set reads as identity, whereas a missing float reads as 0.
    EXPECT_EQ(Shader::GetGlobalMatrix("never"), Matrix4x4::identity);
    EXPECT_TRUE(Shader::IsKeywordEnabled("SHADOWS_ON"));
    Shader::DisableKeyword("SHADOWS_ON");
    EXPECT_FALSE(Shader::IsKeywordEnabled("SHADOWS_ON"));
    // Looking a name up twice must give the same shader, so that tags set through one lookup are
    // seen through another.
    EXPECT_EQ(Shader::Find("mebo/mebo_shadow"), Shader::Find("mebo/mebo_shadow"));
    EXPECT_EQ(Shader::IDToName(Shader::PropertyToID("_GrabTex")), "_GrabTex");

    // The reset has to clear the write counts along with the values.
    Runtime::Reset();
    EXPECT_EQ(Shader::GetGlobalFloat("dis"), 0.0f) << "a fresh runtime starts with no globals";
    EXPECT_EQ(Shader::GlobalWrites("lightdir"), 0);
}

}  // namespace
