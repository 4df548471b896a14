/*
 * Turns the joint into constraint rows: three for the optional ball part and up to one for each of
 * three rotation axes. InitAfterResetScales stores the joint point in both bodies' frames and sets
 * the capture; while that does not hold, getInfo1 counts no rows, getAngles returns zero and
 * OnFrame draws nothing. For each solve getInfo1 comes first, since it tests the stops and counts
 * the rows that getInfo2 then fills, ball part first and axes 0, 1, 2 after it.
 */
#include "physics/dynamics/GVUniversal.h"

#include <cmath>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "physics/dynamics/DebugLines.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/TransformExtension.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVUniversal);

using engine::Quaternion;
using engine::Vector3;

GVUniversal::SortRotations::SortRotations(const Vector3& _waxis, int _index, const Vector3& qaxis)
    : waxis(_waxis), index(_index) {
    Update(qaxis);
}

void GVUniversal::SortRotations::Update(const Vector3& qaxis) {
    angle = Vector3::Dot(waxis, qaxis);
    amount = std::fabs(angle);
}

namespace {
// Ascending by amount; equal amounts keep their order, so the split of a tie is fixed.
void SortByAmount(GVUniversal::SortRotations* entries, int n) {
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && entries[j].amount < entries[j - 1].amount; --j) std::swap(entries[j], entries[j - 1]);
}
}  // namespace

void GVUniversal::InitAfterResetScales() {
    // Cleared before the body check, so a joint without a first body is left uncaptured and builds
    // no rows.
    capture_.Clear();
    GVRigidbody* first = firstBody();
    if (!first) return;
    const Vector3 pj = transform()->position();
    anchor1_ = first->transform()->InverseTransformPoint(pj);
    GVRigidbody* second = secondBody();
    // Without a second body the world takes its place, and the anchor is the world position
    // itself.
    anchor0_ = second ? second->transform()->InverseTransformPoint(pj) : pj;
    capture_.Set(*this);
}

Vector3 GVUniversal::axis0() const {
    // Read from the body's current pose on each call, so the axis turns with the second body;
    // without one it stays a fixed world axis.
    GVRigidbody* second = secondBody();
    return second ? TransformExtension::GetAxis(second->transform(), axis0_) : TransformExtension::GetAxis(axis0_);
}

Vector3 GVUniversal::axis1() const {
    GVRigidbody* first = firstBody();
    return first ? TransformExtension::GetAxis(first->transform(), axis1_) : TransformExtension::GetAxis(axis1_);
}

void GVUniversal::getAxes(Vector3& waxis0, Vector3& waxis1, Vector3& waxis2) const {
    waxis0 = axis0();
    waxis1 = axis1();
    // Zero when the two axes are parallel.
    waxis2 = Vector3::Normalize(Vector3::Cross(waxis0, waxis1));
}

Vector3 GVUniversal::getAngles(Vector3& qaxis, float& angle) {
    if (!capture_.Holds(*this)) {
        qaxis = {0, 1, 0};
        angle = 0.0f;
        return Vector3{};
    }
    const Quaternion q1 = firstBody()->transform()->rotation();
    GVRigidbody* second = secondBody();
    // The second body's rotation relative to the first, in world axes. A missing second body
    // counts as unrotated, which leaves only the inverse of q1.
    const Quaternion q = second ? second->transform()->rotation() * Quaternion::Inverse(q1) : Quaternion::Inverse(q1);
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    Vector3 w0, w1, w2;
    getAxes(w0, w1, w2);
    qaxis = Vector3::Normalize(axis) * angle;
    Vector3 result;
    SortRotations* list = sortRotations.data();
    list[0] = SortRotations(w0, 0, qaxis);
    list[1] = SortRotations(w1, 1, qaxis);
    list[2] = SortRotations(w2, 2, qaxis);
    SortByAmount(list, 3);
    // The axis carrying most of the rotation takes its share first; the rest is split the same way.
    const SortRotations& largest = list[2];
    // The sign flips because qaxis turns the second body relative to the first, while the result
    // counts the opposite turn as positive. With perpendicular axes and qaxis = 30 w0 + 10 w1 + 5
    // w2 the result is (-30, -10, -5).
    result[largest.index] = -largest.angle;
    Vector3 rem = qaxis - largest.waxis * largest.angle;
    // Only the two open entries are projected again and sorted. Slot 2 must stay put, because
    // largest refers to it and its share is already taken.
    list[0].Update(rem);
    list[1].Update(rem);
    SortByAmount(list, 2);
    result[list[1].index] = -list[1].angle;
    rem = rem - list[1].waxis * list[1].angle;
    // The last axis gets its projection of what remains. With perpendicular axes nothing is left
    // over; otherwise the rest is dropped.
    list[0].Update(rem);
    result[list[0].index] = -list[0].angle;
    return result;
}

void GVUniversal::getInfo1(Info1& info) {
    GVJointLimitMotor* limots[3] = {&limot0, &limot1, &limot2};
    // Reset before the capture check, so no stop found in an earlier step survives.
    for (GVJointLimitMotor* l : limots) l->limit = 0;
    if (!capture_.Holds(*this)) {
        info.m = 0;
        return;
    }
    info.m = ball ? 3 : 0;
    // The angle split is needed only for the stops, so joints that are free or merely powered skip
    // it.
    if (limot0.HasRotationalLimits() || limot1.HasRotationalLimits() || limot2.HasRotationalLimits()) {
        Vector3 qaxis;
        float angle;
        const Vector3 a = getAngles(qaxis, angle);
        for (int i = 0; i < 3; ++i)
            if (limots[i]->HasRotationalLimits()) limots[i]->testRotationalLimit(a[i]);
    }
    // A motor with force needs its row even between the stops. A ball joint with one powered axis
    // and no stop reached gives 3 + 1 = 4 rows.
    for (GVJointLimitMotor* l : limots)
        if (l->limit > 0 || l->fmax > 0) ++info.m;
}

void GVUniversal::getInfo2(ConstraintRows rows) {
    // Index of the next free row: the ball part takes rows 0 to 2, so the first axis then starts
    // at 3. Each later axis starts where the returned counts have moved s.
    int s = 0;
    if (ball) {
        setBall(rows, anchor1_, anchor0_);
        s = 3;
    }
    Vector3 w0, w1, w2;
    getAxes(w0, w1, w2);
    s += limot0.addLimot(*this, rows, s, w0, true);
    s += limot1.addLimot(*this, rows, s, w1, true);
    limot2.addLimot(*this, rows, s, w2, true);
}

void GVUniversal::OnFrame() {
    if (!capture_.Holds(*this)) return;
    const Vector3 O = firstBody()->transform()->TransformPoint(anchor1_);
    Vector3 w0, w1, w2;
    getAxes(w0, w1, w2);
    // The rotation vector is drawn unscaled, so its line is as long as the angle in degrees: 30
    // degrees gives 30 units.
    Vector3 qaxis;
    float angle;
    getAngles(qaxis, angle);
    DebugLines::Line(O, O + w0, engine::Color::red);
    DebugLines::Line(O, O + w1, engine::Color::green);
    DebugLines::Line(O, O + w2, engine::Color::blue);
    DebugLines::Line(O, O + qaxis, engine::Color::white);
}

}  // namespace GV
