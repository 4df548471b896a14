/*
 * Turns one contact point into solver rows: one that keeps the bodies apart, up to two for
 * friction and up to three against relative spin. AttachContact settles which body comes first and
 * links the contact into the bodies' contactNodes; getInfo1 then counts the rows and getInfo2
 * fills them. Both must test the same coefficients in the same order, because getInfo2 writes
 * through a row view that does not check its index.
 */
#include "physics/dynamics/GVContact.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/Vector3Extension.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVContact);

using engine::Vector3;
using Mode = GVSurfaceParameters::Mode;

GVContact::GVContact() {
    erp = CONTACT_ERP;
    cfm = CONTACT_CFM;
}

void GVContact::OnCreate() {
    node1_.joint = this;
    node0_.joint = this;
}

void GVContact::AttachContact() {
    GVRigidbody* first = body0.get();
    GVRigidbody* second = body1.get();
    if (!first && !second) return;
    // Rows need a first body, so a lone body1 moves into body0. The flag is assigned at every
    // attach, so a pooled contact does not keep the value of its last use.
    reverse = !first;
    if (reverse) {
        body0 = second;
        body1 = nullptr;
        first = second;
        second = nullptr;
    }
    // A pooled contact mostly serves the same bodies again: the nodes' handles are rewritten only when they change.
    if (node1_.body.get() != first) node1_.body = first;
    if (node0_.body.get() != second) node0_.body = second;
    // Only a linked contact can be reached by the island search: its visited mark is cleared here, not by a pass
    // over the whole pool.
    tag = 0;
    GVEngine* world = GVEngine::Instance();
    // Tested before the push: an empty list means the body has not yet been named for the step's
    // clean-up, so a body with five contacts is named once, not five times.
    if (world && first->contactNodes.empty()) world->ContactsLinked(first);
    first->contactNodes.push_back({this, second});
    if (!second) return;
    if (world && second->contactNodes.empty()) world->ContactsLinked(second);
    second->contactNodes.push_back({this, first});
}

void GVContact::DetachContact() {
    auto remove = [this](GVRigidbody* body) {
        if (body) std::erase_if(body->contactNodes, [this](const ContactNode& n) { return n.joint == this; });
    };
    remove(firstBody());
    remove(secondBody());
}

const GVSurfaceParameters& GVContact::surface() {
    if (const GVSurfaceParameters* s = contactInfo.surface.get()) return *s;
    static const GVSurfaceParameters defaults;
    const char* message = "GVContact: no GVSurfaceParameters on the contact; the default surface values are used";
    if (GVEngine* world = GVEngine::Instance())
        world->WarnOnce(GVEngine::Warning::MissingSurface, message);
    else
        engine::Log::Warning(message);
    return defaults;
}

void GVContact::getInfo1(Info1& info) {
    // The clamp goes through the handle because surface() returns a const reference. It changes
    // the shared object, so a negative mu becomes 0 for every contact using that surface.
    if (GVSurfaceParameters* shared = contactInfo.surface.get()) shared->mu = std::max(shared->mu, 0.0f);
    const GVSurfaceParameters& s = surface();
    bool axisDependant = s.Has(Mode::AxisDependant);
    float mu2 = axisDependant ? s.mu2 : s.mu;
    // With mu 0.5 and no AxisDependant, mu2 equals mu and there are 3 rows; AxisDependant with mu2
    // 0 leaves 2. Rolling with rho 0.1 and no AxisDependant adds 3 more.
    int rows = 1 + (s.mu > 0 ? 1 : 0) + (mu2 > 0 ? 1 : 0);
    if (s.Has(Mode::Rolling)) {
        float rho2 = axisDependant ? s.rho2 : s.rho;
        float rhoN = axisDependant ? s.rhoN : s.rho;
        rows += (s.rho > 0 ? 1 : 0) + (rho2 > 0 ? 1 : 0) + (rhoN > 0 ? 1 : 0);
    }
    m = rows;
    info.m = rows;
}

namespace {

struct ContactBodies {
    GVRigidbody* first;
    GVRigidbody* second;
    Vector3 c1, c2;
};

// The row measures the bodies' relative velocity along t at the contact point: the cross product
// adds what rotation contributes there, and the second body counts negatively.
void WriteFrictionRow(Constraint& row, const ContactBodies& b, const Vector3& t) {
    row.J1l = t;
    row.J1a = Vector3::Cross(b.c1, t);
    if (b.second) {
        row.J2l = -t;
        row.J2a = -Vector3::Cross(b.c2, t);
    }
}

// A row bounded by the normal multiplier takes the coefficient as it stands: each point's normal multiplier
// already carries only its share of the pair's load, so each point's friction is at most the coefficient times
// its own normal force. A fixed bound is the pair's, shared among its points.
void SetBounds(Constraint& row, float factor, bool linkedToNormal, float oneOverNumContacts) {
    // With factor 0.5 and four points, a fixed bound is 0.5 * 0.25 = 0.125, while a linked one
    // stays 0.5 times the multiplier of row 0, the normal row. The fixed case does not write
    // findex, so the row must arrive with -1.
    if (linkedToNormal) {
        row.findex = 0;
    } else {
        factor *= oneOverNumContacts;
    }
    row.lo = -factor;
    row.hi = factor;
}

}  // namespace

void GVContact::getInfo2(ConstraintRows rows) {
    const GVSurfaceParameters& s = surface();
    const float fps = Constraint::fps;
    ContactBodies b{firstBody(), secondBody(), {}, {}};
    Vector3 n = reverse ? -contactGeom.normal : contactGeom.normal;
    b.c1 = contactGeom.pos - b.first->transform()->position();
    if (b.second) b.c2 = contactGeom.pos - b.second->transform()->position();

    Constraint& normal = rows[0];
    normal.J1l = n;
    normal.J1a = Vector3::Cross(b.c1, n);
    if (b.second) {
        normal.J2l = -n;
        normal.J2a = -Vector3::Cross(b.c2, n);
    }
    float erp1 = s.Has(Mode::SoftERP) ? s.soft_erp : erp;
    normal.cfm = s.Has(Mode::SoftCFM) ? s.soft_cfm : cfm;
    float motionN = s.Has(Mode::MotionN) ? s.motionN : 0.0f;
    // At erp 0.2, fps 50 and 0.02 of depth beyond min_depth, c is 0.2: over a step of 1/50 s that
    // takes back 0.004, a fifth of the depth.
    normal.c = erp1 * fps * std::max(contactGeom.depth - s.min_depth, 0.0f) + motionN;
    if (s.Has(Mode::Bounce)) {
        const auto& v1 = b.first->velocities.current;
        float outgoing = Vector3::Dot(normal.J1l, v1.linear) + Vector3::Dot(normal.J1a, v1.angular);
        if (b.second) {
            const auto& v2 = b.second->velocities.current;
            outgoing += Vector3::Dot(normal.J2l, v2.linear) + Vector3::Dot(normal.J2a, v2.angular);
        }
        outgoing -= motionN;
        // `outgoing` is negative while the bodies approach. Approaching at 3 with bounce 0.5,
        // bounce_vel 1 and no motionN gives newc 1.5, used only if it exceeds the depth
        // correction. A negative bounce_vel turns bouncing off.
        if (s.bounce_vel >= 0 && -outgoing > s.bounce_vel) {
            float newc = motionN - s.bounce * outgoing;
            if (newc > normal.c) normal.c = newc;
        }
    }
    normal.lo = 0.0f;
    normal.hi = GV_MAX;
    if (m <= 1) return;

    Vector3 t1, t2;
    // A given direction is used as it stands, neither normalised nor made perpendicular to n, so
    // it must arrive that way. One shorter than 1e-5 counts as not given.
    if (s.Has(Mode::FDir1) && contactInfo.fdir1.sqrMagnitude() >= 1e-10f) {
        t1 = contactInfo.fdir1;
        t2 = Vector3::Cross(n, contactInfo.fdir1);
    } else {
        Vector3Extension::PlaneSpace(n, t1, t2);
    }
    bool axisDependant = s.Has(Mode::AxisDependant);
    float mu2 = axisDependant ? s.mu2 : s.mu;
    int k = 1;
    if (s.mu > 0) {
        Constraint& row = rows[k++];
        WriteFrictionRow(row, b, t1);
        if (s.Has(Mode::Motion1)) row.c = s.motion1;
        SetBounds(row, s.mu, s.Has(Mode::Approx1_1), oneOverNumContacts);
        row.cfm = s.Has(Mode::Slip1) ? s.slip1 : cfm;
    }
    if (mu2 > 0) {
        Constraint& row = rows[k++];
        WriteFrictionRow(row, b, t2);
        if (s.Has(Mode::Motion2)) row.c = s.motion2;
        SetBounds(row, mu2, s.Has(Mode::Approx1_2), oneOverNumContacts);
        row.cfm = s.Has(Mode::Slip2) ? s.slip2 : cfm;
    }
    if (!s.Has(Mode::Rolling)) return;

    Vector3 spin = b.first->velocities.current.angular;
    if (b.second) spin -= b.second->velocities.current.angular;
    const struct {
        Vector3 axis;
        float coefficient;
        Mode flag;
    } rolling[] = {{t1, s.rho, Mode::Approx1_1},
                   {t2, axisDependant ? s.rho2 : s.rho, Mode::Approx1_2},
                   {n, axisDependant ? s.rhoN : s.rho, Mode::Approx1_N}};
    for (const auto& r : rolling) {
        if (r.coefficient <= 0) continue;
        Constraint& row = rows[k++];
        row.J1a = r.axis;
        if (b.second) row.J2a = -r.axis;
        row.cfm = cfm;
        // The bound grows with the spin about the axis: a spin of 4 with coefficient 0.1 gives
        // 0.4. Without spin both bounds are 0, but the row is still written, as getInfo1 has
        // counted it.
        SetBounds(row, std::fabs(Vector3::Dot(r.axis, spin)) * r.coefficient, s.Has(r.flag), oneOverNumContacts);
    }
}

}  // namespace GV
