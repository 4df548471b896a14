/*
 * Checks how an object's scale is baked into its box, sphere, mesh and custom colliders, leaving
 * the object with scale one and the same world pose. Tests build a scaled object, add the resetter
 * and call ResetTransformsAndInitColliders on the world directly, so no simulation step moves
 * anything. Baking again after the resetter is re-enabled must change no size, since the scale is
 * one by then.
 */
#include "WorldFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "physics/dynamics/GVResetScale.h"

using engine::SceneObject;
using engine::Quaternion;
using engine::Vector3;
using namespace GV;
using namespace gvtest;

namespace {

/// A collider whose own settings hold a size in its object's units, as the triangle mesh and the terrain do.
class ScaleKeepingCollider : public GVCollider {
    ENGINE_COMPONENT(ScaleKeepingCollider, GVCollider)
public:
    Vector3 worldScale{1, 1, 1};
    // Counts the calls, because a second bake with scale one could not be told from no bake by the
    // sizes alone.
    int bakes = 0;
    // Keeps just the latest scale instead of multiplying it in, so a test sees exactly what each
    // bake passed.
    void BakeScale(const Vector3& s) override {
        worldScale = s;
        ++bakes;
    }
};
ENGINE_REGISTER_COMPONENT(ScaleKeepingCollider);

class ResetScaleTest : public WorldTest {
protected:
    GVEngine* world = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        world = MakeWorld();
    }
};

TEST_F(ResetScaleTest, ABoxKeepsItsWorldSizeAndPoseWithScaleOne) {
    auto* go = SceneObject::Create("Cube");
    const Quaternion turn = Quaternion::Euler(10, 30, 0);
    go->transform()->SetPositionAndRotation({1, 2, 3}, turn);
    go->transform()->setLocalScale({2, 1, 3});
    auto* box = go->AddComponent<engine::BoxCollider>();
    go->AddComponent<GVResetScale>();
    world->ResetTransformsAndInitColliders();
    // The box starts with unit size, so its baked size equals the old scale.
    EXPECT_EQ(Vector3(2, 1, 3), box->size());
    EXPECT_EQ(Vector3::one, go->transform()->localScale());
    EXPECT_EQ(Vector3(1, 2, 3), go->transform()->position());
    EXPECT_EQ(turn, go->transform()->rotation());
}

/// The eight corners of a cube of half-size 0.5, two triangles on its top face.
std::shared_ptr<engine::Mesh> Cube() {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<Vector3> corners;
    // x changes fastest, then y, then z, so a corner's index is x + 2y + 4z, with 0 for the
    // negative side and 1 for the positive.
    for (float z : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float x : {-0.5f, 0.5f}) corners.emplace_back(x, y, z);
    mesh->setVertices(corners);
    // Corners 2, 3, 6 and 7 are those with positive y, the top face.
    mesh->setTriangles({2, 6, 3, 3, 6, 7});
    return mesh;
}

TEST_F(ResetScaleTest, TheObjectsOwnMeshCopyIsScaledAndTheSharedAssetIsNot) {
    const std::shared_ptr<engine::Mesh> asset = Cube();
    auto* go = SceneObject::Create("Cube");
    go->transform()->SetPositionAndRotation({4, 0, 0}, Quaternion::Euler(0, 45, 0));
    go->transform()->setLocalScale({2, 1, 3});
    auto* filter = go->AddComponent<engine::MeshFilter>();
    filter->setSharedMesh(asset);
    go->AddComponent<engine::BoxCollider>();
    auto* resetter = go->AddComponent<GVResetScale>();
    // A second user of the same asset, without a resetter, shows whether the bake leaks into
    // shared data.
    auto* other = SceneObject::Create("Unscaled cube")->AddComponent<engine::MeshFilter>();
    other->setSharedMesh(asset);
    world->ResetTransformsAndInitColliders();

    // The filter must now point to a mesh of its own, since scaling the asset in place would
    // resize the other cube too.
    ASSERT_NE(asset, filter->sharedMesh());
    const engine::Mesh& baked = *filter->sharedMesh();
    ASSERT_EQ(8, baked.vertexCount());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Vector3::Scale({2, 1, 3}, asset->vertices()[i]), baked.vertices()[i]);
    // The half-size 0.5 times (2, 1, 3) gives these extents, so the bounds have to be recomputed
    // along with the vertices.
    EXPECT_EQ(Vector3(1, 0.5f, 1.5f), baked.bounds().extents);
    EXPECT_EQ(asset->triangles(), baked.triangles());
    EXPECT_EQ(Vector3(0.5f, 0.5f, 0.5f), asset->bounds().extents) << "the asset keeps its vertices";
    EXPECT_EQ(asset, other->sharedMesh());
    EXPECT_EQ(Vector3(2, 1, 3), go->GetComponent<engine::BoxCollider>()->size());
    EXPECT_EQ(Vector3::one, go->transform()->localScale());
    EXPECT_EQ(Vector3(4, 0, 0), go->transform()->position());

    // Switching the resetter off and on makes it take part in the next bake again.
    resetter->setEnabled(false);
    resetter->setEnabled(true);
    world->ResetTransformsAndInitColliders();
    EXPECT_EQ(Vector3(1, 0.5f, 1.5f), filter->sharedMesh()->bounds().extents) << "scale one changes nothing";
}

TEST_F(ResetScaleTest, ABoxSizeSetAfterTheResetterWasAddedIsTheOneBaked) {
    auto* go = SceneObject::Create("Slab");
    go->transform()->setLocalScale({2, 2, 2});
    auto* box = go->AddComponent<engine::BoxCollider>();
    go->AddComponent<GVResetScale>();
    // Set after the resetter exists, so the bake has to read the size when it runs: (1, 0.5, 4) *
    // 2 = (2, 1, 8). A size remembered from when the resetter was added would give a cube of side
    // 2.
    box->setSize({1, 0.5f, 4});
    world->ResetTransformsAndInitColliders();
    EXPECT_EQ(Vector3(2, 1, 8), box->size());
}

TEST_F(ResetScaleTest, ABakeAfterAReEnableLeavesEveryBakedSizeAsItIs) {
    auto* go = SceneObject::Create("Scaled");
    go->transform()->setLocalScale({2, 3, 4});
    auto* box = go->AddComponent<engine::BoxCollider>();
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    auto* collider = go->AddComponent<ScaleKeepingCollider>();
    auto* resetter = go->AddComponent<GVResetScale>();
    world->ResetTransformsAndInitColliders();
    ASSERT_EQ(Vector3(2, 3, 4), box->size());
    ASSERT_FLOAT_EQ(2.0f, sphere->radius());
    resetter->setEnabled(false);
    resetter->setEnabled(true);
    world->ResetTransformsAndInitColliders();
    // The resetter captures the scale anew, and after the first bake that is one, not the original
    // (2, 3, 4).
    EXPECT_EQ(Vector3::one, resetter->worldScale);
    EXPECT_EQ(Vector3(2, 3, 4), box->size()) << "still matches the baked geometry";
    EXPECT_FLOAT_EQ(2.0f, sphere->radius());
    // The collider is called a second time and handed one. The argument is thus the scale still to
    // be applied, not the total since the start.
    EXPECT_EQ(2, collider->bakes);
    EXPECT_EQ(Vector3::one, collider->worldScale);
}

TEST_F(ResetScaleTest, CollidersWithTheirOwnScaleAreHandedTheBakedWorldScale) {
    auto* parent = SceneObject::Create("Parent");
    parent->transform()->setLocalScale({2, 2, 2});
    parent->AddComponent<GVResetScale>();
    auto* child = SceneObject::Create("Mesh", parent->transform());
    // Under the parent's uniform 2 this becomes (2, 6, 1). Captured after the parent's bake it
    // would be just (1, 3, 0.5), and the collider would come out at half its size.
    child->transform()->setLocalScale({1, 3, 0.5f});
    // The turn is harmless to the product of the scales because the parent scales equally along
    // each axis.
    child->transform()->setLocalRotation(Quaternion::Euler(0, 90, 0));
    auto* collider = child->AddComponent<ScaleKeepingCollider>();
    child->AddComponent<GVResetScale>();
    world->ResetTransformsAndInitColliders();
    EXPECT_EQ(Vector3(2, 6, 1), collider->worldScale) << "the child's world scale, captured before any bake";
    EXPECT_EQ(Vector3::one, child->transform()->lossyScale());
}

}  // namespace
