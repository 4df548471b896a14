/*
 * Checks a chase of one red element through a row of green ones, driven by a controller on the
 * parent and shown by a colour component on each child. The controller picks the element, and the
 * element writes the colour to the vertices of its own copy of the mesh, so that bulbs built from
 * one shared mesh can differ.
 */
#include <gtest/gtest.h>

#include "effects/KwoControlMeshCol.h"
#include "effects/KwoMeshColor.h"
#include "engine/render/MeshFilter.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class MeshChaseTest : public GameTest {};

TEST_F(MeshChaseTest, RedElementMovesTowardsTheStartEveryTenthOfASecond) {
    auto shared = std::make_shared<Mesh>();
    shared->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    SceneObject* row = SceneObject::Create("Row");
    std::vector<KwoMeshColor*> bulbs;
    for (int i = 0; i < 5; ++i) {
        SceneObject* bulb = SceneObject::Create("Bulb" + std::to_string(i), row->transform());
        bulb->AddComponent<MeshFilter>()->setSharedMesh(shared);
        bulbs.push_back(bulb->AddComponent<KwoMeshColor>());
    }
    row->AddComponent<KwoControlMeshCol>();
    // Adding the component is enough to size the colours to the mesh's three vertices; no frame
    // has run yet.
    EXPECT_EQ(bulbs[0]->colors.size(), 3u);
    EXPECT_NE(bulbs[0]->mesh, shared) << "each bulb colours its own copy";

    // Reads the colours from the meshes themselves, so it checks what would be drawn and not just
    // what the controller has chosen.
    auto red = [&] {
        int found = -1;
        for (int i = 0; i < 5; ++i) {
            const std::vector<Color>& c = bulbs[static_cast<size_t>(i)]->mesh->colors();
            EXPECT_EQ(c.size(), 3u);
            if (c[0] == Color::red) found = i;
            else EXPECT_EQ(c[0], Color::green);
        }
        return found;
    };
    // The first tick lights the last element, and after element 0 the chase starts again at 4.
    const int expected[] = {4, 3, 2, 1, 0, 4};
    for (int tick = 0; tick < 6; ++tick) {
        Frames(1, 0.1f);
        EXPECT_EQ(red(), expected[tick]) << "tick " << tick + 1;
    }
    EXPECT_TRUE(shared->colors().empty()) << "the shared mesh is left alone";
    // Set again to the colour it has, a bulb's mesh stays as it was (nothing to send to the renderer again).
    uint64_t before = bulbs[0]->mesh->revision();
    bulbs[0]->SetColor(bulbs[0]->mesh->colors()[0]);
    EXPECT_EQ(bulbs[0]->mesh->revision(), before);
    bulbs[0]->SetColor(Color::blue);
    EXPECT_NE(bulbs[0]->mesh->revision(), before);
    EXPECT_EQ(bulbs[0]->mesh->colors()[0], Color::blue);
}

TEST_F(MeshChaseTest, ElementWithoutMeshAndChaseWithoutElementsAreHarmless) {
    SceneObject* go = SceneObject::Create("Bare");
    auto* bulb = go->AddComponent<KwoMeshColor>();
    // Without a MeshFilter there is no mesh to colour, so the call must leave the pointer null.
    bulb->SetColor(Color::red);
    EXPECT_EQ(bulb->mesh, nullptr);
    auto* chase = SceneObject::Create("Empty")->AddComponent<KwoControlMeshCol>();
    Frames(3, 0.1f);
    // The ticks are counted even with no elements: three frames of 0.1 s give 3.
    EXPECT_EQ(chase->AddTime, 3.0f);
}

}  // namespace
