/*
 * Turns a mouse press into a pick and a held button into a pull. The per-frame step catches the
 * press and runs Pick, which searches both physics systems and leaves a body handle, a local
 * anchor and the pick distance. The fixed step reads those three: while the button is held it
 * drags the body, otherwise it releases it. Drag is one template for both kinds of body.
 */
#include "physics/tools/PhysicsHand.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "physics/dynamics/DebugLines.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/tools/HelpBar.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(PhysicsHand);

using engine::Vector3;

namespace {

// Larger than a real hit distance, so the first hit with a body passes the `<` test in Pick.
constexpr float kNothingPicked = std::numeric_limits<float>::max();

}  // namespace

PhysicsHand::PhysicsHand() : collision(std::make_unique<GVCollision>()) {}

// The unique_ptr member rules out a defaulted copy. The two body handles are not carried over.
PhysicsHand::PhysicsHand(const PhysicsHand& source)
    : engine::Behaviour(source), rayCollider(source.rayCollider), anchor(source.anchor),
      currentDistance(source.currentDistance), force(source.force), friction(source.friction),
      showHelp(source.showHelp), lineRenderer(source.lineRenderer), collision(std::make_unique<GVCollision>()) {}

void PhysicsHand::OnCreate() {
    rayCollider = GetComponent<GVRayCollider>();
    if (rayCollider) rayCollider->setEnabled(false);
    lineRenderer = GetComponent<engine::LineRenderer>();
}

void PhysicsHand::OnFirstFrame() {
    if (lineRenderer) lineRenderer->setEnabled(false);
}

void PhysicsHand::OnFrame() {
    if (engine::Input::GetMouseButtonDown(0)) Pick();
}

void PhysicsHand::Pick() {
    engine::Camera* camera = engine::Camera::main();
    GVEngine* world = GVEngine::Instance();
    if (!camera || !world || !rayCollider) return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    // The hand must lie along the pointer ray before the tests below, because the ray collider
    // sits on this object and is posed by it.
    transform()->SetPositionAndRotation(camera->transform()->position(), engine::Quaternion::LookRotation(ray.direction));
    const Vector3 hand = transform()->position();
    currentDistance = kNothingPicked;
    // Colliders without a body are tested too but never picked, so they do not hide what lies behind them.
    for (const auto& handle : world->colliders) {
        GVCollider* collider = handle.get();
        if (!collider) continue;
        // The record is reused for each collider, so old contacts must go or contactGeoms[0] could
        // belong to an earlier one.
        collision->contactGeoms.clear();
        collision->col0 = rayCollider.get();
        collision->col1 = collider;
        if (collision->GenerateContactGeoms_Managed() < 1) continue;
        const Vector3 p = collision->contactGeoms[0].pos;
        const float d = (p - hand).magnitude();
        GVRigidbody* body = collider->gvRigidbody.get();
        if (d < currentDistance && body) {
            currentDistance = d;
            gvRigidBody = body;
            anchor = body->transform()->InverseTransformPoint(p);
        }
    }
    // Continues from the distance left by the loop above, so a built-in body must be strictly
    // nearer. With a world body at 3, a hit at 3 changes nothing, while a hit at 2 takes over and
    // clears gvRigidBody.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, rayCollider->length)) {
        engine::Rigidbody* body = hit.collider() ? hit.collider()->attachedRigidbody() : nullptr;
        // Kinematic bodies are passed over because forces do not move them.
        if (hit.distance < currentDistance && body && !body->isKinematic()) {
            currentDistance = hit.distance;
            physxRigidBody = body;
            anchor = body->transform()->InverseTransformPoint(hit.point);
            gvRigidBody = nullptr;
        }
    }
}

void PhysicsHand::Release() {
    gvRigidBody = nullptr;
    physxRigidBody = nullptr;
    anchor = Vector3::zero;
    currentDistance = kNothingPicked;
    if (lineRenderer) lineRenderer->setEnabled(false);
}

// Both forces act at p, not at the centre, so an off-centre grip also turns the body. With a gain
// of 0.1, a stretch of 5 pulls with 0.5.
template <class Body>
void PhysicsHand::Drag(Body& body, const Vector3& p, const Vector3& v, const Vector3& target) {
    body.AddForceAtPosition((target - p) * force, p);
    DebugLines::Line(p, target, engine::Color::white);
    body.AddForceAtPosition(v * -friction, p);
    if (!lineRenderer) return;
    lineRenderer->setEnabled(true);
    lineRenderer->useWorldSpace = true;
    lineRenderer->SetPositions({target, p});
}

void PhysicsHand::OnFixedStep() {
    if (!engine::Input::GetMouseButton(0)) {
        Release();
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    // With nothing picked the distance is still the huge sentinel, but both handles are then null
    // and the target goes unused.
    const Vector3 target = ray.origin + ray.direction * currentDistance;
    if (GVRigidbody* body = gvRigidBody.get()) {
        const Vector3 p = body->transform()->TransformPoint(anchor);
        Drag(*body, p, body->GetPointVel(p), target);
    }
    if (engine::Rigidbody* body = physxRigidBody.get()) {
        const Vector3 p = body->transform()->TransformPoint(anchor);
        Drag(*body, p, body->GetRelativePointVelocity(anchor), target);
    }
}

void PhysicsHand::OnGuiPass() {
    if (showHelp) HelpBar::Draw("PhysicsHand: Left click, move mouse, to move objects around ");
}

}  // namespace GV
