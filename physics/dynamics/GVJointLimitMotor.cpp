/*
 * Classifies an axis against its stops and turns its motor or stop into at most one solver row.
 * addLimot only reads limit and limit_err, so they must be brought up to date before it is called.
 * A free axis gets a motor row bounded by fmax; at a stop the row serves the stop, and the motor
 * acts as a direct push on the bodies.
 */
#include "physics/dynamics/GVJointLimitMotor.h"

#include "engine/core/Transform.h"
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

using engine::Vector3;

namespace {
constexpr float kDegToRad = 0.017453292f;
}

bool GVJointLimitMotor::testRotationalLimit(float angle) {
    if (angle <= lostop) {
        limit = 1;
        // The error is signed, negative below the low stop: at -35 degrees with lostop -30 it is
        // -5 degrees, about -0.087 radians.
        limit_err = (angle - lostop) * kDegToRad;
        return true;
    }
    if (angle >= histop) {
        limit = 2;
        limit_err = (angle - histop) * kDegToRad;
        return true;
    }
    limit = 0;
    return false;
}

int GVJointLimitMotor::addLimot(GVJoint& joint, ConstraintRows rows, int srow, const Vector3& ax1,
                                bool rotational) const {
    if (fmax <= 0 && limit == 0) return 0;
    GVRigidbody* first = joint.firstBody();
    GVRigidbody* second = joint.secondBody();
    Constraint& row = rows[srow];
    if (rotational) {
        row.J1a = ax1;
        if (second) row.J2a = -ax1;
    } else {
        row.J1l = ax1;
        if (second) row.J2l = -ax1;
    }
    Vector3 ltd;
    if (!rotational && second) {
        // Torque decoupling: the row's forces act on the line between the body centres.
        ltd = Vector3::Cross((second->transform()->position() - first->transform()->position()) * 0.5f, ax1);
        row.J1a = ltd;
        row.J2a = ltd;
    }
    // Equal stops lock the axis, so the motor is ignored there.
    bool powered = fmax > 0 && !(limit != 0 && lostop == histop);
    if (powered) {
        row.cfm = normal_cfm;
        if (limit == 0) {
            row.c = rotational ? vel * kDegToRad : vel;
            row.lo = -fmax;
            row.hi = fmax;
        } else {
            float fm = fmax;
            // A positive fm pushes the first body against ax1, so a positive vel needs -fmax. With
            // vel 0 the push presses into the stop already reached.
            if (vel > 0 || (vel == 0 && limit == 2)) fm = -fmax;
            if ((limit == 1 && vel > 0) || (limit == 2 && vel < 0)) fm *= fudge_factor;
            if (rotational) {
                first->AddTorque(ax1 * -fm);
                if (second) second->AddTorque(ax1 * fm);
            } else {
                first->AddForce(ax1 * -fm);
                if (second) {
                    second->AddForce(ax1 * fm);
                    // Both bodies get the same torque, taken over half the distance between
                    // centres, which cancels the turning effect of the opposite forces.
                    first->AddTorque(ltd * -fm);
                    second->AddTorque(ltd * -fm);
                }
            }
        }
    }
    if (limit != 0) {
        // The minus sign drives the axis back inside: an error of -0.087 with stop_erp 0.2 and fps
        // 50 gives a target of about +0.87.
        row.c = -(Constraint::fps * stop_erp * limit_err);
        row.cfm = stop_cfm;
        if (lostop == histop) {
            row.lo = -GV_MAX;
            row.hi = GV_MAX;
        } else {
            if (limit == 1) {
                // At the low stop the row may only push the axis upwards, never hold it there; the
                // high stop mirrors this.
                row.lo = 0;
                row.hi = GV_MAX;
            } else {
                row.lo = -GV_MAX;
                row.hi = 0;
            }
            if (bounce > 0) {
                float v;
                if (rotational) {
                    v = Vector3::Dot(first->velocities.current.angular, ax1);
                    if (second) v -= Vector3::Dot(second->velocities.current.angular, ax1);
                } else {
                    v = Vector3::Dot(first->velocities.current.linear, ax1);
                    if (second) v -= Vector3::Dot(second->velocities.current.linear, ax1);
                }
                if (limit == 1 && v < 0) {
                    float newc = -bounce * v;
                    // The faster of correction and rebound wins, they are not added: v = -2 with
                    // bounce 0.5 gives 1, which replaces 0.87.
                    if (newc > row.c) row.c = newc;
                } else if (limit == 2 && v > 0) {
                    float newc = -bounce * v;
                    if (newc < row.c) row.c = newc;
                }
            }
        }
    }
    return 1;
}

}  // namespace GV
