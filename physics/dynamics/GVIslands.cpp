// The island search and the per-island stepper of the world step.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/Vector3Extension.h"

namespace GV {

using engine::Vector3;

namespace {

void DrawRowBits(uint32_t* out, int n) { engine::Random::NextUInts(out, n); }

bool IsActive(const GVRigidbody* body) { return body->isActiveAndEnabled(); }

/// How many joints ahead the row pass asks for a joint's memory: a contact is a few cache lines in a heap object of
/// its own, so thousands of them are a walk of cache misses unless they are fetched before they are reached.
constexpr size_t kPrefetchAhead = 4;

void Prefetch(const GVJoint* joint) {
    const char* bytes = reinterpret_cast<const char*>(joint);
    for (size_t at = 0; at < sizeof(GVContact); at += 64) __builtin_prefetch(bytes + at);
}

/// Has a torque in its accumulator (a NaN counts).
bool Turns(const GVRigidbody& body) { return body.tacc.x != 0 || body.tacc.y != 0 || body.tacc.z != 0; }

}  // namespace

void GVEngine::InternalHandleAutoDisabling() {
    for (auto& handle : rigidbodies)
        if (GVRigidbody* body = handle.get()) body->HandleAutoDisabling();
}

void GVEngine::ProcessIslands() {
    const size_t nb = rigidbodies.size();
    if (nb == 0) return;
    if (handleAutoDisablingOfBodies) InternalHandleAutoDisabling();
    const size_t nj = joints.size() + contactsPool.size();
    p.body.reserve(nb);
    p.joint.reserve(nj);
    p.stack.reserve(std::min(nb, nj));
    for (auto& b : rigidbodies)
        if (b) b->tag = 0;
    for (auto& j : joints)
        if (j) j->tag = 0;

    for (auto& handle : rigidbodies) {
        GVRigidbody* b = handle.get();
        if (!b || b->tag || !b->autoEnabled()) continue;
        b->tag = 1;
        p.body.clear();
        p.joint.clear();
        p.body.push_back(b);
        ExpandIslandBody(b);
        while (!p.stack.empty()) {
            GVRigidbody* next = p.stack.back();
            p.stack.pop_back();
            p.body.push_back(next);
            ExpandIslandBody(next);
        }
        QuickStepper(p.body, p.joint);
        // The stepper numbered the bodies through their marks; the joints' marks are still those of the search.
        for (GVRigidbody* body : p.body) {
            body->tag = 1;
            body->setAutoEnabled(true);
        }
    }
    p.body.clear();
    p.joint.clear();
    p.stack.clear();
}

void GVEngine::ExpandIslandBody(GVRigidbody* b) {
    auto visit = [this](GVJoint* j, GVRigidbody* o) {
        if (!j || j->tag) return;
        if (o && !IsActive(o)) return;
        j->tag = 1;
        p.joint.push_back(j);
        if (o && !o->tag) {
            o->tag = 1;
            p.stack.push_back(o);
        }
    };
    for (const auto& node : b->jointNodes) visit(node.joint.get(), node.body.get());
    for (const auto& node : b->contactNodes) visit(node.joint, node.body);
}

int GVEngine::GatherRows(const std::vector<GVJoint*>& jointOri) {
    const size_t nj = jointOri.size();
    if (p2.jinfo.size() < nj) p2.jinfo = std::vector<Info1>(nj);
    p2.joint.clear();
    p2.withFeedback.clear();
    int m = 0;
    for (size_t k = 0; k < nj; ++k) {
        GVJoint* joint = jointOri[k];
        if (k + kPrefetchAhead < nj) Prefetch(jointOri[k + kPrefetchAhead]);
        Info1& info = p2.jinfo[p2.joint.size()];
        joint->getInfo1(info);
        // A joint without its first body cannot build rows: it sits this step out.
        if (info.m < 1 || !joint->firstBody()) continue;
        info.ofs = m;
        m += info.m;
        if (joint->feedback) p2.withFeedback.push_back(static_cast<int>(p2.joint.size()));
        p2.joint.push_back(joint);
        // The joint writes its rows right after counting them, while it is in cache: one pass over the island's
        // joints and contacts, each pre-filled segment written at once.
        if (static_cast<int>(p2.J.size()) < m) p2.J.resize(std::max<size_t>(m, 2 * p2.J.size()));
        Constraint* J = p2.J.data();
        PrefillRows(J + info.ofs, info.m);
        joint->getInfo2(ConstraintRows(J + info.ofs, info.m));
        GVRigidbody* second = joint->secondBody();
        const int b1 = joint->firstBody()->tag;
        const int b2 = second ? second->tag : -1;
        for (int r = info.ofs; r < info.ofs + info.m; ++r) {
            if (J[r].findex >= 0) J[r].findex += info.ofs;
            J[r].b1 = b1;
            J[r].b2 = b2;
        }
    }
    return m;
}

void GVEngine::QuickStepper(const std::vector<GVRigidbody*>& body, const std::vector<GVJoint*>& jointOri) {
    const int nb = static_cast<int>(body.size());
    const float h = engine::Time::fixedDeltaTime();
    for (int i = 0; i < nb; ++i) body[i]->tag = i;
    if (static_cast<int>(p2.binfo.size()) < nb) p2.binfo = std::vector<BodyInfo>(nb);
    BodyInfo* binfo = p2.binfo.data();
    // The rows come first, since they decide which bodies need their world inverse inertia: all of them when
    // there are rows, otherwise only those with a torque to turn (a free body's is skipped: it would add zero).
    // Writing them reads the bodies' poses and velocities alone, not what follows.
    Constraint::fps = 1.0f / h;
    const int m = GatherRows(jointOri);
    for (int i = 0; i < nb; ++i) {
        if (m > 0 || Turns(*body[i])) {
            // worldToLocal is the inverse of localToWorld: the matrix is built once for both.
            const engine::Matrix4x4 toWorld = body[i]->transform()->localToWorldMatrix();
            binfo[i].invI = toWorld * body[i]->mass->invI * toWorld.inverse();
        }
        binfo[i].invMass = body[i]->mass->invMass;
    }
    GVEngine* world = Instance();
    const Vector3 g = world ? world->Gravity : Gravity;
    for (GVRigidbody* b : body)
        if (!b->noGravity) b->facc += g * b->mass->mass;

    if (m > 0) {
        Constraint* J = p2.J.data();
        for (int i = 0; i < nb; ++i) {
            const auto& v = body[i]->velocities.current;
            binfo[i].tmp1l = body[i]->facc * binfo[i].invMass + v.linear / h;
            binfo[i].tmp1a = Mul3(binfo[i].invI, body[i]->tacc) + v.angular / h;
        }
        multiply_J(m, J, binfo, h);
        SOR_LCP_Managed(m, J, nb, binfo, qs, DrawRowBits, p2.work);
        for (int i = 0; i < nb; ++i) {
            // A NaN constraint force is dropped for this step; infinities pass.
            if (!Vector3Extension::IsValid(binfo[i].cforcel) || !Vector3Extension::IsValid(binfo[i].cforcea))
                continue;
            GVRigidbody* b = body[i];
            b->cforcel = binfo[i].cforcel;
            b->cforcea = binfo[i].cforcea;
            b->velocities.current.linear += b->cforcel * h;
            b->velocities.current.angular += b->cforcea * h;
        }
        for (int k : p2.withFeedback) {
            GVJoint* joint = p2.joint[k];
            AccumulateFeedback(J, p2.jinfo[k].ofs, p2.jinfo[k].m, joint->secondBody() != nullptr, *joint->feedback);
        }
    }
    for (int i = 0; i < nb; ++i) {
        GVRigidbody* b = body[i];
        b->velocities.current.linear += b->facc * (binfo[i].invMass * h);
        if (m > 0 || Turns(*b)) b->velocities.current.angular += Mul3(binfo[i].invI, b->tacc * h);
        b->facc = Vector3{};
        b->tacc = Vector3{};
    }
    p2.joint.clear();
}

}  // namespace GV
