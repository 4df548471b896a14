/*
 * Covers state that belongs to a single renderer: its own material and property block, the
 * positions of a line, and the particles that outlive their emitter. The material test works on an
 * object and its instantiated copy, while the particle test advances the runtime's clock and
 * watches playing and alive as two separate conditions.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class RendererTest : public RuntimeTest {};

TEST_F(RendererTest, OwnMaterialAndPropertyBlockLeaveOtherRenderersAlone) {
    auto shared = std::make_shared<Material>("Plush");
    shared->setColor(Color::white);
    SceneObject* original = SceneObject::Create("a");
    auto* a = original->AddComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    SceneObject* copy = Object::Instantiate(original);
    auto* b = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(b->sharedMaterial(), shared) << "copies share the material";

    // Asking for material() gives this renderer its own copy and puts it in the shared slot too,
    // which is why sharedMaterial() now carries the instance name. The other renderer keeps
    // pointing at the original.
    b->material().setColor(Color::red);
    EXPECT_EQ(shared->color(), Color::white);
    EXPECT_EQ(b->material().color(), Color::red);
    EXPECT_EQ(b->sharedMaterial()->name, "Plush (Instance)");
    EXPECT_EQ(a->sharedMaterial(), shared);

    MaterialOverrides block;
    block.SetFloat("_AniChange", 1.5f);
    // The block is stored on the renderer and not written into the material, so neither the copy
    // nor the shared material gains the property.
    a->SetPropertyBlock(block);
    MaterialOverrides read;
    a->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat("_AniChange"), 1.5f);
    EXPECT_FALSE(b->HasPropertyBlock());
    EXPECT_FALSE(shared->HasProperty("_AniChange"));
}

TEST_F(RendererTest, LineKeepsItsPositionsAndIgnoresBadIndices) {
    auto* line = SceneObject::Create("line")->AddComponent<LineRenderer>();
    // A new line has two positions, so indices 0 and 1 are valid. Writing past them logs and
    // changes nothing, and reading past them gives zero.
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPosition(1, Vector3(0, -20, 0));
    LogCapture log;
    line->SetPosition(2, Vector3::one);
    EXPECT_TRUE(log.Contains("out of bounds"));
    EXPECT_EQ(line->GetPosition(1), Vector3(0, -20, 0));
    EXPECT_EQ(line->GetPosition(5), Vector3::zero);
}

TEST_F(RendererTest, ParticlesStayAliveForTheirLifetimeAfterEmissionStops) {
    SceneObject* go = SceneObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startLifetime = 1.0f;
    SceneObject* child = SceneObject::Create("sparks", go->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->startLifetime = 2.0f;
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";

    Frames(10);
    // Passing true includes child systems, so both stop emitting at the same moment.
    ps->Stop(true);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(sparks->isPlaying());
    // Counted from the stop, 1.5 seconds outlast the parent's 1 second lifetime but not the
    // child's 2; one more second outlasts both.
    Runtime::RunFor(1.5f);
    EXPECT_FALSE(ps->IsAlive(false));
    EXPECT_TRUE(ps->IsAlive(true)) << "the child's particles live longer";
    Runtime::RunFor(1.0f);
    EXPECT_FALSE(ps->IsAlive(true));

    auto* once = SceneObject::Create("once")->AddComponent<ParticleSystem>();
    once->loop = false;
    once->duration = 0.5f;
    once->startLifetime = 0.5f;
    // Emission ends at 0.5 seconds, but a particle born near the end lives until about 1.0, so at
    // 0.6 the system is alive without playing. Clear then removes the rest at once.
    Runtime::RunFor(0.6f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(once->IsAlive());
    once->Clear();
    EXPECT_FALSE(once->IsAlive());
}

}  // namespace
