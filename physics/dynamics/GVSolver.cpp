#include "physics/dynamics/GVSolver.h"

#include <cmath>
#include <utility>

namespace GV {

using engine::Vector3;

void PrefillRows(Constraint* J, int m) {
    for (int i = 0; i < m; ++i) {
        J[i] = Constraint{};
        J[i].lo = -GV_MAX;
        J[i].hi = GV_MAX;
        J[i].findex = -1;
    }
}

void multiply_J(int m, Constraint* J, const BodyInfo* binfo) {
    for (int i = 0; i < m; ++i) {
        Constraint& r = J[i];
        const BodyInfo& b1 = binfo[r.b1];
        float sum = Vector3::Dot(r.J1l, b1.tmp1l) + Vector3::Dot(r.J1a, b1.tmp1a);
        if (r.b2 >= 0) {
            const BodyInfo& b2 = binfo[r.b2];
            sum += Vector3::Dot(r.J2l, b2.tmp1l) + Vector3::Dot(r.J2a, b2.tmp1a);
        }
        r.rhs = sum;
    }
}

void compute_invM_JT(int m, Constraint* J, const BodyInfo* binfo) {
    for (int i = 0; i < m; ++i) {
        Constraint& r = J[i];
        const BodyInfo& b1 = binfo[r.b1];
        r.iMJ.J1l = r.J1l * b1.invMass;
        r.iMJ.J1a = Mul3(b1.invI, r.J1a);
        if (r.b2 >= 0) {
            const BodyInfo& b2 = binfo[r.b2];
            r.iMJ.J2l = r.J2l * b2.invMass;
            r.iMJ.J2a = Mul3(b2.invI, r.J2a);
        } else {
            r.iMJ.J2l = Vector3{};
            r.iMJ.J2a = Vector3{};
        }
    }
}

void multiply_invM_JT(int m, const Constraint* J, int nb, BodyInfo* binfo) {
    for (int i = 0; i < nb; ++i) {
        binfo[i].cforcel = Vector3{};
        binfo[i].cforcea = Vector3{};
    }
    for (int i = 0; i < m; ++i) {
        const Constraint& r = J[i];
        binfo[r.b1].cforcel += r.iMJ.J1l * r.lambda;
        binfo[r.b1].cforcea += r.iMJ.J1a * r.lambda;
        if (r.b2 >= 0) {
            binfo[r.b2].cforcel += r.iMJ.J2l * r.lambda;
            binfo[r.b2].cforcea += r.iMJ.J2a * r.lambda;
        }
    }
}

namespace {

void ScaleRows(int m, Constraint* J, float w) {
    for (int i = 0; i < m; ++i) {
        Constraint& r = J[i];
        float sum = Vector3::Dot(r.iMJ.J1l, r.J1l) + Vector3::Dot(r.iMJ.J1a, r.J1a);
        if (r.b2 >= 0) sum += Vector3::Dot(r.iMJ.J2l, r.J2l) + Vector3::Dot(r.iMJ.J2a, r.J2a);
        float Ad = w / (sum + r.cfm);
        r.J1l *= Ad;
        r.J1a *= Ad;
        r.J2l *= Ad;
        r.J2a *= Ad;
        r.rhs *= Ad;
        r.Ad = Ad * r.cfm;
    }
}

// Rows with fixed bounds first, so that a friction row's normal multiplier is updated before it is read.
void SetVisitingOrder(int m, Constraint* J) {
    int k = 0;
    for (int i = 0; i < m; ++i)
        if (J[i].findex < 0) J[k++].order = i;
    for (int i = 0; i < m; ++i)
        if (J[i].findex >= 0) J[k++].order = i;
}

void Shuffle(int m, Constraint* J, RandomDraw draw) {
    for (int i = 1; i < m; ++i) {
        int n = draw(i + 1);
        std::swap(J[i].order, J[n].order);
    }
}

void VisitRow(Constraint* J, Constraint& r, BodyInfo* binfo) {
    if (r.findex >= 0) {
        r.hi = std::fabs(r.Copy.hi * J[r.findex].lambda);
        r.lo = -r.hi;
    }
    BodyInfo& b1 = binfo[r.b1];
    float delta = r.rhs - r.lambda * r.Ad - Vector3::Dot(r.J1l, b1.cforcel) - Vector3::Dot(r.J1a, b1.cforcea);
    if (r.b2 >= 0) delta -= Vector3::Dot(r.J2l, binfo[r.b2].cforcel) + Vector3::Dot(r.J2a, binfo[r.b2].cforcea);
    float next = r.lambda + delta;
    if (next < r.lo) {
        delta = r.lo - r.lambda;
        r.lambda = r.lo;
    } else if (next > r.hi) {
        delta = r.hi - r.lambda;
        r.lambda = r.hi;
    } else {
        r.lambda = next;
    }
    b1.cforcel += r.iMJ.J1l * delta;
    b1.cforcea += r.iMJ.J1a * delta;
    if (r.b2 >= 0) {
        binfo[r.b2].cforcel += r.iMJ.J2l * delta;
        binfo[r.b2].cforcea += r.iMJ.J2a * delta;
    }
}

}  // namespace

void SOR_LCP_Managed(int m, Constraint* J, int nb, BodyInfo* binfo, const QuickStepParameters& qs, RandomDraw draw) {
    for (int i = 0; i < m; ++i) J[i].Copy = {J[i].J1l, J[i].J1a, J[i].J2l, J[i].J2a, J[i].hi};
    compute_invM_JT(m, J, binfo);
    multiply_invM_JT(m, J, nb, binfo);
    ScaleRows(m, J, qs.w);
    SetVisitingOrder(m, J);
    for (int iteration = 0; iteration < qs.num_iterations; ++iteration) {
        if ((iteration & 7) == 0 && m >= 2) Shuffle(m, J, draw);
        for (int k = 0; k < m; ++k) VisitRow(J, J[J[k].order], binfo);
    }
}

void AccumulateFeedback(const Constraint* J, int ofs, int m, bool hasSecondBody, JointFeedback& feedback) {
    Vector3 f1, t1, f2, t2;
    for (int i = ofs; i < ofs + m; ++i) {
        f1 += J[i].Copy.J1l * J[i].lambda;
        t1 += J[i].Copy.J1a * J[i].lambda;
        f2 += J[i].Copy.J2l * J[i].lambda;
        t2 += J[i].Copy.J2a * J[i].lambda;
    }
    feedback.f1 = f1;
    feedback.t1 = t1;
    if (hasSecondBody) {
        feedback.f2 = f2;
        feedback.t2 = t2;
    }
}

}  // namespace GV
