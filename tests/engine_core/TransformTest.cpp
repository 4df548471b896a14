/*
 * Checks transform arithmetic and the scene tree: world and local poses through a parent,
 * reparenting, lookups by path and the rotation helpers. Objects are made with
 * SceneObject::Create, optionally under a parent, and the expected poses can be worked out by
 * hand. Steps within a test build on the pose left by the ones before.
 */
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class TransformTest : public RuntimeTest {};

// Compares with a tolerance because rotations go through float trigonometry and rarely give exact
// zeros.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPoseThroughAScaledRotatedParent) {
    Transform* p = SceneObject::Create("p")->transform();
    p->setPosition({1, 0, 0});
    p->setRotation(Quaternion::Euler(0, 90, 0));
    p->setLocalScale({2, 2, 2});
    Transform* c = SceneObject::Create("c", p)->transform();
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), and with the parent's (1, 0, 0) it ends at (3, 0, 0).
    c->setLocalPosition({0, 0, 1});
    ExpectNear(c->position(), {3, 0, 0});  // local +z turned 90 degrees about y is world +x
    ExpectNear(c->lossyScale(), {2, 2, 2});
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    ExpectNear(c->localToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), c->position());
    // The inverse path: subtracting the parent's position gives (0, 5, 0), the turn about y leaves
    // it alone, and dividing by the scale 2 gives 2.5.
    c->setPosition({1, 5, 0});
    ExpectNear(c->localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform* p = SceneObject::Create("p")->transform();
    p->setPosition({10, 0, 0});
    Transform* a = SceneObject::Create("a")->transform();
    a->setPosition({1, 2, 3});
    // With true the local position absorbs the change: 1 - 10 = -9. With false, below, the local
    // values stay and the world x becomes 10 + 1 = 11.
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 2, 3});
    ExpectNear(a->localPosition(), {-9, 2, 3});
    Transform* b = SceneObject::Create("b")->transform();
    b->setPosition({1, 2, 3});
    b->SetParent(p, false);
    ExpectNear(b->position(), {11, 2, 3});

    LogCapture log;
    // The parent p would become a child of its own child a.
    p->SetParent(a);
    EXPECT_EQ(p->parent(), nullptr) << "a cycle is refused";
    EXPECT_TRUE(log.Contains("descendant"));
}

TEST_F(TransformTest, HierarchyQueries) {
    SceneObject* root = SceneObject::Create("Canvas");
    Transform* panel = SceneObject::Create("Panel", root->transform())->transform();
    Transform* b1 = SceneObject::Create("Button", panel)->transform();
    Transform* b2 = SceneObject::Create("Label", panel)->transform();
    EXPECT_EQ(root->transform()->Find("Panel/Label"), b2);
    EXPECT_EQ(SceneObject::Find("Canvas/Panel/Button"), b1->sceneObject());
    EXPECT_EQ(SceneObject::Find("Label"), b2->sceneObject());
    EXPECT_EQ(b1->root(), root->transform());
    EXPECT_EQ(b1->depth(), 2);
    EXPECT_EQ(b2->GetSiblingIndex(), 1);
    b2->SetAsFirstSibling();
    EXPECT_EQ(panel->GetChild(0), b2);
    EXPECT_TRUE(b1->IsChildOf(root->transform()));
    // Label's own flag is not touched; an inactive ancestor is enough to hide it.
    panel->sceneObject()->SetActive(false);
    EXPECT_EQ(SceneObject::Find("Label"), nullptr) << "Find sees active objects only";
}

TEST_F(TransformTest, RotationHelpers) {
    Transform* t = SceneObject::Create("t")->transform();
    t->LookAt(Vector3{0, 0, -5});
    ExpectNear(t->forward(), {0, 0, -1});
    t->setRotation(Quaternion::identity);
    t->Rotate({0, 90, 0});
    ExpectNear(t->forward(), {1, 0, 0});
    t->setPosition({1, 0, 0});
    // A quarter turn about y takes +x to -z, which moves the position from (1, 0, 0) to (0, 0, -1)
    // and turns the forward direction the same way.
    t->RotateAround(Vector3::zero, Vector3::up, 90);
    ExpectNear(t->position(), {0, 0, -1});
    t->Translate({0, 0, 1});  // along its own forward, which now points to -z
    ExpectNear(t->position(), {0, 0, -2});
}

}  // namespace
