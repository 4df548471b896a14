/*
 * Covers the parts that make up a shadow or a screen copy: projection matrices, a light direction,
 * shadow textures and command buffers, published as shader globals or set on materials. The
 * single-part cases build a component, run frames and read the published values back. The last
 * fixture joins the parts into one scene, where a light camera renders the casters into a texture
 * and the test reads how bright the floor comes out. Shader globals, keywords and pooled textures
 * are shared by the whole runtime, so the cases also count writes and textures in use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/CommandBufferTest.h"
#include "effects/CommandBufferWave.h"
#include "effects/CoolGaussianBlur.h"
#include "effects/CoolGaussianBlur_tank.h"
#include "effects/EffectShaders.h"
#include "effects/LightDir.h"
#include "effects/MatSlider.h"
#include "effects/OrthProject.h"
#include "effects/PerspProject.h"
#include "effects/SetBlurActive.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Pixels.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class ShadowTest : public RuntimeTest {
protected:
    /// A component of type T on a new object built inactive, configured, then activated.
    template <class T, class F>
    static T* Make(const char* name, F&& configure) {
        SceneObject* go = SceneObject::Create(name);
        // An inactive object holds back the component's set-up, which would otherwise run inside
        // AddComponent, before configure has filled in the fields.
        go->SetActive(false);
        T* component = go->AddComponent<T>();
        configure(*component);
        go->SetActive(true);
        return component;
    }

    static Camera* MakeCamera(const char* name, Vector3 position) {
        SceneObject* go = SceneObject::Create(name);
        go->transform()->setPosition(position);
        return go->AddComponent<Camera>();
    }

    static SceneObject* MakeBox(const char* name) {
        SceneObject* go = SceneObject::Create(name);
        go->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube());
        go->AddComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>(name));
        return go;
    }

    // Compares all four parts at once, so a wrong w fails just as a wrong position does.
    static bool Near(Vector4 a, Vector4 b) { return (a - b).magnitude() < 1e-5f; }
};

TEST_F(ShadowTest, OrthographicBoxMapsOntoUnitXYAndFlippedDepth) {
    SceneObject* projector = SceneObject::Create("projector");
    auto* ortho = Make<OrthProject>("ortho", [&](OrthProject& o) { o.projector = projector->transform(); });
    Frames(1);
    Matrix4x4 m = Shader::GetGlobalMatrix("projM2");
    // The box reaches 50 units to each side, so x is scaled by 1 / 50 = 0.02. Depth is scaled by
    // 0.01 and shifted by 0.5, which takes z from -50..50 to 0..1.
    EXPECT_FLOAT_EQ(ortho->m_projMatrix.m[0][0], 0.02f);
    EXPECT_FLOAT_EQ(ortho->m_projMatrix.m[2][2], 0.01f);
    EXPECT_FLOAT_EQ(ortho->m_projMatrix.m[2][3], 0.5f);
    // The published matrix negates that depth: z = 50 gives 50 * 0.01 + 0.5 = 1 and comes out as
    // -1, z = -50 comes out as 0 and z = 0 as -0.5.
    EXPECT_TRUE(Near(m * Vector4(50, 50, 50, 1), Vector4(1, 1, -1, 1)));
    EXPECT_TRUE(Near(m * Vector4(-50, -50, -50, 1), Vector4(-1, -1, 0, 1)));
    EXPECT_TRUE(Near(m * Vector4(0, 0, 0, 1), Vector4(0, 0, -0.5f, 1)));

    projector->transform()->setPosition(Vector3(10, 0, 0));
    projector->transform()->setEulerAngles(Vector3(0, 90, 0));
    Frames(1);
    m = Shader::GetGlobalMatrix("projM2");
    EXPECT_TRUE(Near(m * Vector4(10, 0, 0, 1), Vector4(0, 0, -0.5f, 1))) << "the box moves with its projector";
    // After a quarter turn about y the projector's x axis points along world -z, so 25 units that
    // way become 25 * 0.02 = 0.5 in x.
    EXPECT_TRUE(Near(m * Vector4(10, 0, -25, 1), Vector4(0.5f, 0, -0.5f, 1))) << "and turns with it";

    Object::DestroyImmediate(projector);
    // The global keeps its last matrix once the projector is gone, so its value would not tell
    // whether it was written again; the count of writes does.
    int writes = Shader::GlobalWrites("projM2");
    Frames(1);
    EXPECT_EQ(Shader::GlobalWrites("projM2"), writes) << "nothing published without a projector";
}

TEST_F(ShadowTest, LightDirectionIsPublishedAtCreationThenEveryHundredFrames) {
    SceneObject* light = SceneObject::Create("light");
    light->transform()->setEulerAngles(Vector3(90, 0, 0));
    // Starts disabled, so that finding it enabled afterwards can be put down to LightDir.
    auto* blur = Make<CoolGaussianBlur>("shadow", [](CoolGaussianBlur& b) { b.setEnabled(false); });
    auto* dir = Make<LightDir>("lightdir", [&](LightDir& d) {
        d.ligtrans = light->transform();
        d.CoolGau = blur;
    });
    EXPECT_TRUE(blur->enabled());
    Vector4 atCreation = Shader::GetGlobalVector("lightdir");
    // A pitch of 90 degrees turns the forward axis (0, 0, 1) straight down. The w part is 0, as
    // for a direction.
    EXPECT_TRUE(Near(atCreation, Vector4(0, -1, 0, 0)));
    for (int frame = 1; frame < 90; ++frame) {
        // Half a degree a frame adds up to 44.5 degrees over the 89 frames, far beyond what Near
        // lets pass.
        light->transform()->Rotate(Vector3(-0.5f, 0, 0));
        Frames(1);
    }
    EXPECT_TRUE(Near(Shader::GetGlobalVector("lightdir"), atCreation)) << "held for the first 89 frames";
    EXPECT_FALSE(Near(dir->dir, atCreation)) << "while dir follows the light";
    light->transform()->setEulerAngles(Vector3(0, 0, 0));
    Frames(1);
    EXPECT_TRUE(Near(Shader::GetGlobalVector("lightdir"), Vector4(0, 0, 1, 0))) << "frame 90 publishes";
    Frames(100);
    // The three writes are the one at creation, the one at frame 90 and the one at frame 190,
    // which is the last frame run here.
    EXPECT_EQ(Shader::GlobalWrites("lightdir"), 3);
}

TEST_F(ShadowTest, MaterialSliderWritesOnlyWhileWeightIsPositive) {
    auto material = std::make_shared<Material>("water");
    auto* slider = Make<MatSlider>("slider", [&](MatSlider& s) {
        s.MM = material;
        s.Slider = 0.7f;
    });
    Frames(3);
    // Weight is still at its default, and the property is not even created on the material.
    EXPECT_FALSE(material->HasProperty("_Slider"));
    slider->Weight = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(material->GetFloat("_Slider"), 0.7f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Weight"), 0.5f);
    slider->Slider = 0.2f;
    Frames(1);
    EXPECT_FLOAT_EQ(material->GetFloat("_Slider"), 0.2f) << "every frame";
    // No expectation follows: the frame simply has to run through with a positive weight and no
    // material.
    Make<MatSlider>("no material", [](MatSlider& s) { s.Weight = 1; });
    Frames(1);
}

TEST_F(ShadowTest, LightCameraViewProjectionIsPublished) {
    Camera* lightCam = MakeCamera("light cam", Vector3(3, 4, -5));
    lightCam->transform()->LookAt(Vector3::zero);
    lightCam->setTargetTexture(std::make_shared<RenderTexture>(8, 8, 16));
    Make<PerspProject>("none", [](PerspProject&) {});
    Frames(1);
    // A missing light camera leaves the global unwritten instead of filling it with some default
    // matrix.
    EXPECT_EQ(Shader::GlobalWrites("projSH"), 0);
    Make<PerspProject>("persp", [&](PerspProject& p) { p.lightCam = lightCam; });
    Frames(1);
    Matrix4x4 m = Shader::GetGlobalMatrix("projSH");
    Vector4 origin = m * Vector4(0, 0, 0, 1);
    // Dividing by w gives the place in the view, where (0, 0) is the centre.
    EXPECT_NEAR(origin.x / origin.w, 0.0f, 1e-5f) << "the point looked at lies in the middle of the view";
    EXPECT_NEAR(origin.y / origin.w, 0.0f, 1e-5f);
    // The view matrix applies first and the projection second, so swapping the factors would give
    // another matrix. The camera does not move after the frame, which is why the two sides can be
    // compared exactly.
    EXPECT_TRUE(m == lightCam->projectionMatrix() * lightCam->worldToCameraMatrix());
}

TEST_F(ShadowTest, ShadowTextureIsTakenShortlyAfterEachEnableAndGivenBackAtDestruction) {
    Screen::SetResolution(1080, 1920);
    Camera* shadowCam = MakeCamera("shadow cam", Vector3(0, 10, 0));
    auto mask = std::make_shared<Texture2D>(4, 4);
    auto material = std::make_shared<Material>("gauss");
    auto* blur = shadowCam->sceneObject()->AddComponent<CoolGaussianBlur>();
    // Switched off until its camera, mask and material are set, so that enabling it below does the
    // set-up with all of them in place.
    blur->setEnabled(false);
    blur->c = shadowCam;
    blur->shadowmask = mask;
    blur->setScreenMat(material);
    blur->setEnabled(true);
    // Shader, tag and resolution are set as soon as the component is enabled; only the texture
    // waits.
    EXPECT_EQ(shadowCam->replacementShader()->name, "mebo/mebo_shadow");
    EXPECT_EQ(shadowCam->replacementTag(), "RenderType");
    EXPECT_EQ(material->GetVector("_Resolution"), Vector4(1024, 1024, 0, 0));
    EXPECT_FALSE(blur->tt) << "the texture comes 0.01 s later";

    Frames(1);
    ASSERT_TRUE(blur->tt);
    auto first = blur->tt;
    EXPECT_EQ(first->width(), 1024);
    EXPECT_EQ(first->height(), 1024) << "whatever the screen";
    EXPECT_EQ(first->depth(), 16);
    EXPECT_TRUE(first->isTemporary());
    EXPECT_EQ(first->wrapMode, TextureWrapMode::Clamp);
    EXPECT_EQ(shadowCam->targetTexture(), first);
    EXPECT_EQ(Shader::GetGlobalTexture("shad"), first);
    EXPECT_EQ(Shader::GetGlobalTexture("shadowmask"), mask);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("dis"), 0.001f);

    // The flag alone changes nothing on the camera. SetBlurActive makes the blur go through its
    // set-up again, and that is when the small shader is chosen.
    blur->smallkey = true;
    Make<SetBlurActive>("restart", [&](SetBlurActive& s) { s.CGB = blur; });
    EXPECT_EQ(shadowCam->replacementShader()->name, "mebo/mebo_shadow_small");
    Frames(2);
    EXPECT_EQ(RenderTexturePool::inUse(), 1) << "the earlier texture went back before the new one was taken";
    EXPECT_EQ(Shader::GetGlobalTexture("shad"), blur->tt);

    Object::DestroyImmediate(blur);
    EXPECT_EQ(RenderTexturePool::inUse(), 0);
    // The camera has to let go of the texture too, or it would go on drawing into one that the
    // pool may hand out again.
    EXPECT_EQ(shadowCam->targetTexture(), nullptr);
}

TEST_F(ShadowTest, ShadowSetUpNeedsItsCamera) {
    auto* blur = Make<CoolGaussianBlur>("no camera", [](CoolGaussianBlur&) {});
    auto* tank = Make<CoolGaussianBlur_tank>("no camera", [](CoolGaussianBlur_tank&) {});
    Frames(2);
    EXPECT_FALSE(blur->tt);
    EXPECT_FALSE(tank->tt);
    // An empty request list also rules out a texture that was taken and quietly given back.
    EXPECT_TRUE(RenderTexturePool::requests().empty());
}

TEST_F(ShadowTest, TankShadowTextureFollowsTheScreenAndIsOwned) {
    Screen::SetResolution(1080, 1920);
    Camera* shadowCam = MakeCamera("shadow cam", Vector3(0, 10, 0));
    auto* tank = Make<CoolGaussianBlur_tank>("tank", [&](CoolGaussianBlur_tank& t) { t.c = shadowCam; });
    EXPECT_FALSE(tank->tt) << "set up at the first frame";
    Frames(1);
    ASSERT_TRUE(tank->tt);
    EXPECT_EQ(tank->tt->width(), 1024);
    // The height follows the screen's shape: 1024 * 1920 / 1080 = 1820.4, cut to 1820.
    EXPECT_EQ(tank->tt->height(), 1820);
    EXPECT_EQ(tank->tt->depth(), 0);
    // This texture does not come from the pool, so the component has to release it itself.
    EXPECT_FALSE(tank->tt->isTemporary());
    EXPECT_EQ(shadowCam->replacementShader()->name, "mebo/mebo_shadow_small_tank");
    EXPECT_EQ(Shader::GetGlobalTexture("shad"), tank->tt);
    // Keeps the texture object readable after its owner is destroyed, so that its release can be
    // checked.
    auto texture = tank->tt;
    Object::DestroyImmediate(tank->sceneObject());
    EXPECT_FALSE(texture->IsCreated()) << "released at destruction";
    EXPECT_EQ(shadowCam->targetTexture(), nullptr);
}

// Runs the same case for both grab components; the two structs below carry the names and the depth
// in which they differ.
template <class Grab>
class GrabTest : public ShadowTest {};

struct TestGrab {
    using Type = CommandBufferTest;
    static constexpr const char* buffer = "waringcam";
    static constexpr const char* global = "GrabTextureMebo";
    static constexpr int depth = 16;
};
struct WaveGrab {
    using Type = CommandBufferWave;
    static constexpr const char* buffer = "Grab screen";
    static constexpr const char* global = "_GrabTex";
    static constexpr int depth = 0;
};
using GrabKinds = ::testing::Types<TestGrab, WaveGrab>;
TYPED_TEST_SUITE(GrabTest, GrabKinds);

TYPED_TEST(GrabTest, EachCameraGetsOneBufferUntilCleanup) {
    // Members of the fixture are reached through this-> because the base class depends on the
    // template parameter.
    Camera* a = this->MakeCamera("a", Vector3(0, 0, -5));
    Camera* b = this->MakeCamera("b", Vector3(0, 0, -6));
    a->setTargetTexture(std::make_shared<RenderTexture>(16, 8, 24));
    b->setTargetTexture(std::make_shared<RenderTexture>(12, 6, 24));
    // Camera b renders after a, so the copy left in the global at the end of a frame is b's.
    b->depth = 1;
    // The component sits on a box with a renderer, because buffers are attached when a camera
    // renders that box.
    SceneObject* water = this->MakeBox("water");
    auto* grab = water->AddComponent<typename TypeParam::Type>();
    this->Frames(3);
    ASSERT_EQ(grab->m_Cameras.size(), 2u);
    ASSERT_EQ(a->commandBufferCount(), 1);
    auto buffer = a->GetCommandBuffers(CameraEvent::AfterSkybox).at(0);
    EXPECT_EQ(buffer->name, TypeParam::buffer);
    EXPECT_EQ(buffer->commands().at(0).depthBuffer, TypeParam::depth);
    EXPECT_EQ(buffer->commands().at(0).filter, FilterMode::Bilinear);
    // The buffer is attached during the first render and already runs in it, so three frames make
    // three executions.
    EXPECT_EQ(buffer->executions(), 3) << "built once, run at every render";
    auto grabbed = std::dynamic_pointer_cast<RenderTexture>(Shader::GetGlobalTexture(TypeParam::global));
    ASSERT_TRUE(grabbed);
    EXPECT_EQ(grabbed->width(), 12) << "the last camera's copy, at its size";

    grab->setEnabled(false);
    EXPECT_EQ(a->commandBufferCount(), 0);
    EXPECT_EQ(b->commandBufferCount(), 0);
    EXPECT_TRUE(grab->m_Cameras.empty());
    this->Frames(1);
    EXPECT_TRUE(grab->m_Cameras.empty()) << "rendered while disabled: nothing attached";

    grab->setEnabled(true);
    this->Frames(1);
    EXPECT_EQ(a->commandBufferCount(), 1) << "fresh buffers at the next render";
    // Camera b is destroyed without the component being told, so Cleanup meets an entry whose
    // camera no longer exists.
    Object::DestroyImmediate(b->sceneObject());
    grab->Cleanup();
    EXPECT_EQ(a->commandBufferCount(), 0) << "a destroyed camera is skipped";
}

}  // namespace

namespace {

/// A floor that shows shadows, a box floating over its middle and a pole over its right side that casts none,
/// the shadow camera looking straight down with its blur, and a viewer above that sees the floor alone.
class ShadowPixelTest : public ShadowTest {
protected:
    void SetUp() override {
        ShadowTest::SetUp();
        SceneObject* floorObject = SceneObject::Create("floor");
        floorObject->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube(Vector3(10, 0.1f, 10)));
        floor = floorObject->AddComponent<MeshRenderer>();
        auto felt = std::make_shared<Material>("felt", EffectShaders::ShadowReceiver);
        felt->setColor(Color::white);
        floor->setSharedMaterial(felt);
        for (float x : {0.0f, 3.0f}) {
            SceneObject* caster = MakeBox(x == 0 ? "box" : "pole");
            caster->transform()->setPosition(Vector3(x, 2, 0));
            // Layer 3 is the one the viewer's mask leaves out, so neither caster appears in its
            // image and a dark floor pixel can only come from a shadow.
            caster->setLayer(3);
            caster->GetComponent<MeshRenderer>()->castShadows = x == 0;
        }
        Camera* light = MakeCamera("light", Vector3(0, 10, 0));
        light->transform()->setRotation(Quaternion::Euler(90, 0, 0));
        light->orthographic = true;
        // A lower depth renders first, so the shadow texture is up to date when the viewer draws
        // the floor.
        light->depth = -1;
        light->clearFlags = CameraClearFlags::SolidColor;
        light->backgroundColor = Color::white;
        auto* blur = light->sceneObject()->AddComponent<CoolGaussianBlur>();
        // Creating LightDir further down enables the blur, so its camera, size and material have
        // to be set before that.
        blur->setEnabled(false);
        blur->c = light;
        blur->size = 64;
        blur->setScreenMat(std::make_shared<Material>("gauss", EffectShaders::ShadowBlur));
        Make<PerspProject>("persp", [&](PerspProject& p) { p.lightCam = light; });
        Make<LightDir>("dir", [&](LightDir& d) {
            d.ligtrans = light->transform();
            d.CoolGau = blur;
        });
        viewer = MakeCamera("viewer", Vector3(0, 9, 0));
        viewer->transform()->setRotation(Quaternion::Euler(90, 0, 0));
        viewer->orthographic = true;
        viewer->cullingMask = ~(1 << 3);
        // The image already exists here, since member initializers run before SetUp.
        viewer->setTargetTexture(image);
    }

    /// How bright the floor shows under the box, beside it, and under the pole.
    struct Seen {
        float underBox, beside, underPole;
    };
    Seen Look() {
        // One frame is needed to set the shadow texture up and another to fill it; on later calls
        // the frames let a changed flag or keyword reach the image.
        Frames(3);
        // The casters stand at x = 0 and x = 3. The second point, (-3, 0, 2), is clear of both and
        // gives the lit level.
        return {Brightness(PixelAt(*image, *viewer, Vector3(0, 0, 0))),
                Brightness(PixelAt(*image, *viewer, Vector3(-3, 0, 2))),
                Brightness(PixelAt(*image, *viewer, Vector3(3, 0, 0)))};
    }

    std::shared_ptr<RenderTexture> image = std::make_shared<RenderTexture>(48, 48, 24);
    Camera* viewer = nullptr;
    MeshRenderer* floor = nullptr;
};

TEST_F(ShadowPixelTest, FloorShowsTheShadowOfWhatTheLightCameraSeesAbove) {
    Seen seen = Look();
    EXPECT_GT(seen.beside, 0.8f) << "lit where nothing is above";
    EXPECT_LT(seen.underBox, seen.beside * 0.5f) << "the floating box's shadow";
    EXPECT_GT(seen.underPole, 0.8f) << "a renderer that casts no shadows leaves none";
}

TEST_F(ShadowPixelTest, NoShadowOnARendererThatReceivesNoneNorWhileTheQualityTurnsShadowsOff) {
    floor->receiveShadows = false;
    Seen seen = Look();
    EXPECT_GT(seen.underBox, 0.8f);
    floor->receiveShadows = true;
    // The keyword is global and stays on across frames; disabling it again below has to bring the
    // shadow back.
    Shader::EnableKeyword("MEBOSHAWDOWS_OFF");
    seen = Look();
    EXPECT_GT(seen.underBox, 0.8f);
    Shader::DisableKeyword("MEBOSHAWDOWS_OFF");
    seen = Look();
    EXPECT_LT(seen.underBox, 0.5f);
}

}  // namespace
