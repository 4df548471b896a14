#include "physics/dynamics/GVSolver.h"

#include <cmath>
#include <utility>

namespace GV {

using engine::Vector3;

void PrefillRows(Constraint* J, int m) {
    // Only what a joint may leave as it found it: the solver writes its own fields before it reads them.
    for (int i = 0; i < m; ++i) {
        Constraint& r = J[i];
        r.J1l = r.J1a = r.J2l = r.J2a = Vector3{};
        r.c = 0.0f;
        r.cfm = 0.0f;
        r.lo = -GV_MAX;
        r.hi = GV_MAX;
        r.findex = -1;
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

using Row = SolverWorkspace::Row;
// Steps 1-4 of the solve in one pass per row, in row order: the copy of the Jacobian as written, iMJ, the
// bodies' starting velocity changes (iMJ x lambda), and the row scaled by w / (J iM J' + cfm). Only what the
// sweeps read goes to the workspace; the row record keeps its copy for the feedback.
void PrepareRows(int m, Constraint* J, int nb, const BodyInfo* binfo, float w, SolverWorkspace& work) {
    for (int i = 0; i < nb; ++i) {
        work.cforcel[i] = Vector3{};
        work.cforcea[i] = Vector3{};
    }
    auto accumulate = [](Vector3& c, const Vector3& v) { c += v; };
    for (int i = 0; i < m; ++i) {
        Constraint& r = J[i];
        r.Copy = {r.J1l, r.J1a, r.J2l, r.J2a, r.hi};
        Row& out = work.base[i];
        const BodyInfo& b1 = binfo[r.b1];
        const Vector3 iJ1l = r.J1l * b1.invMass;
        const Vector3 iJ1a = Mul3(b1.invI, r.J1a);
        float sum = Vector3::Dot(iJ1l, r.J1l) + Vector3::Dot(iJ1a, r.J1a);
        accumulate(work.cforcel[r.b1], iJ1l * r.lambda);
        accumulate(work.cforcea[r.b1], iJ1a * r.lambda);
        Vector3 iJ2l, iJ2a;
        if (r.b2 >= 0) {
            const BodyInfo& b2 = binfo[r.b2];
            iJ2l = r.J2l * b2.invMass;
            iJ2a = Mul3(b2.invI, r.J2a);
            sum += Vector3::Dot(iJ2l, r.J2l) + Vector3::Dot(iJ2a, r.J2a);
            accumulate(work.cforcel[r.b2], iJ2l * r.lambda);
            accumulate(work.cforcea[r.b2], iJ2a * r.lambda);
        }
        const float Ad = w / (sum + r.cfm);
        out.J1l = r.J1l * Ad;
        out.J1a = r.J1a * Ad;
        out.J2l = r.J2l * Ad;
        out.J2a = r.J2a * Ad;
        out.iJ1l = iJ1l;
        out.iJ1a = iJ1a;
        out.iJ2l = iJ2l;
        out.iJ2a = iJ2a;
        out.rhs = r.rhs * Ad;
        out.Ad = Ad * r.cfm;
        out.lo = r.lo;
        out.hi = r.hi;
        out.copyHi = r.hi;
        out.findex = r.findex;
        out.b1 = r.b1;
        out.b2 = r.b2;
        out.index = i;
        work.lambda[i] = r.lambda;
    }
}

// Rows with fixed bounds first, so that a friction row's normal multiplier is updated before it is read.
void SetVisitingOrder(int m, const Constraint* J, int* order) {
    int k = 0;
    for (int i = 0; i < m; ++i)
        if (J[i].findex < 0) order[k++] = i;
    for (int i = 0; i < m; ++i)
        if (J[i].findex >= 0) order[k++] = i;
}

// Lays the rows out in visiting order, so that a sweep reads them one after the other. A linked row's bounds
// need not be carried over: every visit sets them from its normal row before reading them.
void LayOutInOrder(int m, const int* order, const Row* base, Row* rows) {
    constexpr int ahead = 8;
    for (int k = 0; k < m; ++k) {
        if (k + ahead < m) __builtin_prefetch(&base[order[k + ahead]]);
        rows[k] = base[order[k]];
    }
}

void ShuffleOrder(int m, int* order, RandomDraw draw) {
    for (int i = 1; i < m; ++i) {
        int n = draw(i + 1);
        std::swap(order[i], order[n]);
    }
}

void Sweep(Row* rows, int m, float* lambda, Vector3* cforcel, Vector3* cforcea) {
    for (int k = 0; k < m; ++k) {
        Row& r = rows[k];
        if (r.findex >= 0) {
            r.hi = std::fabs(r.copyHi * lambda[r.findex]);
            r.lo = -r.hi;
        }
        float& l = lambda[r.index];
        float delta = r.rhs - l * r.Ad - Vector3::Dot(r.J1l, cforcel[r.b1]) - Vector3::Dot(r.J1a, cforcea[r.b1]);
        if (r.b2 >= 0) delta -= Vector3::Dot(r.J2l, cforcel[r.b2]) + Vector3::Dot(r.J2a, cforcea[r.b2]);
        // Projection onto [lo, hi], written as selects: which bound a row meets varies from visit to visit, and
        // a mispredicted branch would cost more than the row's arithmetic.
        const float next = l + delta;
        const bool below = next < r.lo;
        const bool clamped = below || next > r.hi;
        const float bound = below ? r.lo : r.hi;
        delta = clamped ? bound - l : delta;
        l = clamped ? bound : next;
        cforcel[r.b1] += r.iJ1l * delta;
        cforcea[r.b1] += r.iJ1a * delta;
        if (r.b2 >= 0) {
            cforcel[r.b2] += r.iJ2l * delta;
            cforcea[r.b2] += r.iJ2a * delta;
        }
    }
}

template <class T>
void GrowTo(std::vector<T>& v, int n) {
    if (static_cast<int>(v.size()) < n) v.resize(n);
}

}  // namespace

void SOR_LCP_Managed(int m, Constraint* J, int nb, BodyInfo* binfo, const QuickStepParameters& qs, RandomDraw draw,
                     SolverWorkspace& work) {
    GrowTo(work.base, m);
    GrowTo(work.rows, m);
    GrowTo(work.order, m);
    GrowTo(work.lambda, m);
    GrowTo(work.cforcel, nb);
    GrowTo(work.cforcea, nb);
    PrepareRows(m, J, nb, binfo, qs.w, work);
    SetVisitingOrder(m, J, work.order.data());
    bool laidOut = false;
    for (int iteration = 0; iteration < qs.num_iterations; ++iteration) {
        if ((iteration & 7) == 0 && m >= 2) {
            ShuffleOrder(m, work.order.data(), draw);
            laidOut = false;
        }
        if (!laidOut) {
            LayOutInOrder(m, work.order.data(), work.base.data(), work.rows.data());
            laidOut = true;
        }
        Sweep(work.rows.data(), m, work.lambda.data(), work.cforcel.data(), work.cforcea.data());
    }
    for (int i = 0; i < m; ++i) {
        J[i].order = work.order[i];
        J[i].lambda = work.lambda[i];
    }
    for (int i = 0; i < nb; ++i) {
        binfo[i].cforcel = work.cforcel[i];
        binfo[i].cforcea = work.cforcea[i];
    }
}

void SOR_LCP_Managed(int m, Constraint* J, int nb, BodyInfo* binfo, const QuickStepParameters& qs, RandomDraw draw) {
    SolverWorkspace work;
    SOR_LCP_Managed(m, J, nb, binfo, qs, draw, work);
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
