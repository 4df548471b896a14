// What a picture of a demo needs: a main camera, a sun, and a mesh shown for every body, whatever was spawned.
#include <string>

#include "ToolsFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/tools/PhysicsDemoScenes.h"

using engine::SceneObject;
using engine::KeyCode;
using engine::Object;
using engine::ScriptedInput;

namespace {

// SetUp registers the demo scenes after the base fixture is up, so that the test can look each one
// up by name and load it through its build index.
class DemoViewsTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        GV::RegisterPhysicsDemoScenes();
    }
    // The key is down for exactly one Step. Shift goes down before it and comes up after it, so
    // that the step sees both held together.
    void Press(KeyCode key, bool shift) {
        if (shift) ScriptedInput::PressKey(KeyCode::LeftShift);
        ScriptedInput::PressKey(key);
        Step();
        ScriptedInput::ReleaseKey(key);
        if (shift) ScriptedInput::ReleaseKey(KeyCode::LeftShift);
    }
    /// Some renderer on the object or under it draws a mesh with vertices.
    static bool Shown(SceneObject* go) {
        // A mesh renderer draws the mesh of a MeshFilter on its own object, so both are needed
        // here, while a skinned renderer carries its mesh itself. A disabled renderer or an empty
        // mesh does not count.
        for (engine::MeshRenderer* renderer : go->GetComponentsInChildren<engine::MeshRenderer>()) {
            auto* filter = renderer->GetComponent<engine::MeshFilter>();
            if (renderer->enabled() && filter && filter->sharedMesh() && filter->sharedMesh()->vertexCount() > 0)
                return true;
        }
        for (engine::SkinnedMeshRenderer* skin : go->GetComponentsInChildren<engine::SkinnedMeshRenderer>())
            if (skin->enabled() && skin->sharedMesh() && skin->sharedMesh()->vertexCount() > 0) return true;
        return false;
    }
};

TEST_F(DemoViewsTest, EveryDemoHasAMainCameraASunAndShowsEveryBody) {
    for (const char* demo : {"basket", "boxstack", "chain", "friction", "buggy"}) {
        SCOPED_TRACE(demo);
        engine::SceneManager::LoadSceneNow(engine::SceneManager::BuildIndexOf(demo));
        // Every kind of spawn of both engines, where the demo has keys for them.
        for (KeyCode key : {KeyCode::B, KeyCode::S, KeyCode::C, KeyCode::X, KeyCode::W})
            for (bool shift : {false, true}) Press(key, shift);
        Step(5);
        // An ASSERT, unlike the EXPECTs below, leaves the whole test, so the demos after this one
        // are not tried.
        ASSERT_NE(engine::Camera::main(), nullptr);
        bool sun = false;
        // One active directional light is enough; other lights may be there too.
        for (engine::Light* light : Object::FindAll<engine::Light>())
            sun = sun || (light->lightType == engine::LightType::Directional && light->isActiveAndEnabled());
        EXPECT_TRUE(sun);
        int bodies = 0;
        // The two engines have separate body types, so each needs its own search.
        for (GV::GVRigidbody* body : Object::FindAll<GV::GVRigidbody>()) {
            ++bodies;
            EXPECT_TRUE(Shown(body->sceneObject())) << body->sceneObject()->name();
        }
        for (engine::Rigidbody* body : Object::FindAll<engine::Rigidbody>()) {
            ++bodies;
            EXPECT_TRUE(Shown(body->sceneObject())) << body->sceneObject()->name();
        }
        // Without this count a demo with no bodies would pass, as both loops above would check
        // nothing.
        EXPECT_GT(bodies, 0);
    }
}

}  // namespace
