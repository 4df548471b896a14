#include "physics/dynamics/GVSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__)
#include <smmintrin.h>
#endif
#endif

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

void multiply_J(int m, Constraint* J, const BodyInfo* binfo, float h) {
    for (int i = 0; i < m; ++i) {
        Constraint& r = J[i];
        const BodyInfo& b1 = binfo[r.b1];
        float sum = Vector3::Dot(r.J1l, b1.tmp1l) + Vector3::Dot(r.J1a, b1.tmp1a);
        if (r.b2 >= 0) {
            const BodyInfo& b2 = binfo[r.b2];
            sum += Vector3::Dot(r.J2l, b2.tmp1l) + Vector3::Dot(r.J2a, b2.tmp1a);
        }
        r.rhs = r.c / h - sum;
        r.cfm = r.cfm / h;
        r.lambda = 0.0f;
    }
}

namespace {

using Row = SolverWorkspace::Row;
using Force = SolverWorkspace::Force;

void Add(float* to, const Vector3& v) {
    to[0] += v.x;
    to[1] += v.y;
    to[2] += v.z;
}

Vector3 Get(const float* v) { return {v[0], v[1], v[2]}; }

// A row's bound field: the sign bit marks fixed bounds, the next one a row that reads what the row visited before
// it writes, and the other bits hold a row index.
constexpr int kFixedBit = std::numeric_limits<int>::min();
constexpr int kFollowsBit = 1 << 30;
constexpr int kIndexBits = kFollowsBit - 1;

// Whether row `after`, visited right after row `before` (whose multiplier is lambda[beforeIndex]), reads a velocity
// change or, being linked, the multiplier that `before` writes. A fixed row's index is its own.
bool ReadsWritten(const Row& after, const Row& before, int beforeIndex) {
    return after.b1 == before.b1 || after.b1 == before.b2out || after.b2 == before.b1 ||
           after.b2 == before.b2out || (after.bound & kIndexBits) == beforeIndex;
}

// Where a sweep that moves the rows into a new order takes them from (moved == nullptr: no move) and puts them.
struct Move {
    const int* moved = nullptr;
    Row* next = nullptr;
    int* nextOrder = nullptr;
};

uint32_t ForceOffset(int body) { return static_cast<uint32_t>(body) * sizeof(Force); }

Force& At(Force* force, uint32_t offset) { return *reinterpret_cast<Force*>(reinterpret_cast<char*>(force) + offset); }

const Force& At(const Force* force, uint32_t offset) {
    return *reinterpret_cast<const Force*>(reinterpret_cast<const char*>(force) + offset);
}

// Steps 1-4 of the solve in one pass per row: iMJ, the bodies' starting velocity changes (iMJ x lambda), and the
// row scaled by w / (J iM J' + cfm), written straight into the first visiting order, so that the sweeps' records
// are made once and never copied in row order. The rows arrive with lambda = 0, so that the order in which the
// starting velocity changes add up does not matter. Only what the sweeps read goes to the workspace; the row
// record keeps the Jacobian as written, for the feedback.
#if defined(__SSE2__)

// x, y, z of the vector at v, and a fourth lane that is not one of its.
__m128 Load4(const Vector3& v) { return _mm_loadu_ps(&v.x); }

// Mul3(m, v) with the products and sums of Mul3 in each lane (the fourth lane is not one of the result's).
__m128 Mul3(const engine::Matrix4x4& m, __m128 v) {
    __m128 c0 = _mm_loadu_ps(m.m[0]), c1 = _mm_loadu_ps(m.m[1]), c2 = _mm_loadu_ps(m.m[2]),
           c3 = _mm_loadu_ps(m.m[3]);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0))),
                                 _mm_mul_ps(c1, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)))),
                      _mm_mul_ps(c2, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2))));
}

// Writes the row's iM J' and returns J iM J', each with the products and sums of the plain code.
float PrepareJacobian(const Constraint& r, const BodyInfo* binfo, Row& out) {
    const BodyInfo& b1 = binfo[r.b1];
    const __m128 J1l = Load4(r.J1l), J1a = Load4(r.J1a), J2l = Load4(r.J2l), J2a = Load4(r.J2a);
    const __m128 iJ1l = _mm_mul_ps(J1l, _mm_set1_ps(b1.invMass));
    const __m128 iJ1a = Mul3(b1.invI, J1a);
    __m128 iJ2l = _mm_setzero_ps(), iJ2a = _mm_setzero_ps();
    if (r.b2 >= 0) {
        const BodyInfo& b2 = binfo[r.b2];
        iJ2l = _mm_mul_ps(J2l, _mm_set1_ps(b2.invMass));
        iJ2a = Mul3(b2.invI, J2a);
    }
    _mm_storeu_ps(out.iJ, iJ1l);
    _mm_storeu_ps(out.iJ + 3, iJ1a);
    _mm_storeu_ps(out.iJ + 6, iJ2l);
    _mm_storel_pi(reinterpret_cast<__m64*>(out.iJ + 9), iJ2a);
    _mm_store_ss(out.iJ + 11, _mm_movehl_ps(iJ2a, iJ2a));
    // The four dot products side by side, x + y + z each: the products' x lanes, y lanes, z lanes and fourth
    // lanes (which drop out) gathered by the transpose.
    __m128 x = _mm_mul_ps(iJ1l, J1l), y = _mm_mul_ps(iJ1a, J1a), z = _mm_mul_ps(iJ2l, J2l),
           fourth = _mm_mul_ps(iJ2a, J2a);
    _MM_TRANSPOSE4_PS(x, y, z, fourth);
    const __m128 dots = _mm_add_ps(_mm_add_ps(x, y), z);
    // Lane 0: the first body's two, lane 2: the second body's.
    const __m128 pairs = _mm_add_ps(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 3, 0, 1)));
    const float first = _mm_cvtss_f32(pairs);
    return r.b2 >= 0 ? first + _mm_cvtss_f32(_mm_movehl_ps(pairs, pairs)) : first;
}

// The row's Jacobian scaled by Ad, the fourth lanes holding rhs Ad, Ad cfm, lo and hi.
void ScaleJacobian(const Constraint& r, float Ad, Row& out) {
    const __m128 scale = _mm_set1_ps(Ad);
    _mm_store_ps(out.J1l, _mm_mul_ps(Load4(r.J1l), scale));
    _mm_store_ps(out.J1a, _mm_mul_ps(Load4(r.J1a), scale));
    _mm_store_ps(out.J2l, _mm_mul_ps(Load4(r.J2l), scale));
    _mm_store_ps(out.J2a, _mm_mul_ps(Load4(r.J2a), scale));
    out.J1l[3] = r.rhs * Ad;
    out.J1a[3] = Ad * r.cfm;
    out.J2l[3] = r.lo;
    out.J2a[3] = r.hi;
}

#else

void Put(float* to, const Vector3& v, float w = 0.0f) {
    to[0] = v.x;
    to[1] = v.y;
    to[2] = v.z;
    to[3] = w;
}

void Put3(float* to, const Vector3& v) {
    to[0] = v.x;
    to[1] = v.y;
    to[2] = v.z;
}

float PrepareJacobian(const Constraint& r, const BodyInfo* binfo, Row& out) {
    const BodyInfo& b1 = binfo[r.b1];
    const Vector3 iJ1l = r.J1l * b1.invMass;
    const Vector3 iJ1a = Mul3(b1.invI, r.J1a);
    float sum = Vector3::Dot(iJ1l, r.J1l) + Vector3::Dot(iJ1a, r.J1a);
    Vector3 iJ2l, iJ2a;
    if (r.b2 >= 0) {
        const BodyInfo& b2 = binfo[r.b2];
        iJ2l = r.J2l * b2.invMass;
        iJ2a = Mul3(b2.invI, r.J2a);
        sum += Vector3::Dot(iJ2l, r.J2l) + Vector3::Dot(iJ2a, r.J2a);
    }
    Put3(out.iJ, iJ1l);
    Put3(out.iJ + 3, iJ1a);
    Put3(out.iJ + 6, iJ2l);
    Put3(out.iJ + 9, iJ2a);
    return sum;
}

void ScaleJacobian(const Constraint& r, float Ad, Row& out) {
    Put(out.J1l, r.J1l * Ad, r.rhs * Ad);
    Put(out.J1a, r.J1a * Ad, Ad * r.cfm);
    Put(out.J2l, r.J2l * Ad, r.lo);
    Put(out.J2a, r.J2a * Ad, r.hi);
}

#endif

void PrepareRows(int m, Constraint* J, int nb, const BodyInfo* binfo, float w, SolverWorkspace& work) {
    constexpr int kAhead = 8;
    for (int i = 0; i < nb + 2; ++i) work.force[i] = Force{};
    const int* order = work.order.data();
    for (int k = 0; k < m; ++k) {
        if (k + kAhead < m) {
            const char* ahead = reinterpret_cast<const char*>(J + order[k + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + sizeof(Constraint) - 1);
        }
        const int i = order[k];
        Constraint& r = J[i];
        Row& out = work.visit[k];
        const float sum = PrepareJacobian(r, binfo, out);
        // A zero multiplier adds zeros, which leave the zeroed velocity changes as they are, unless iM J' is not
        // finite (then they become NaN, as the sum does).
        if (r.lambda != 0.0f || !std::isfinite(sum)) {
            Add(work.force[r.b1].l, Get(out.iJ) * r.lambda);
            Add(work.force[r.b1].a, Get(out.iJ + 3) * r.lambda);
            if (r.b2 >= 0) {
                Add(work.force[r.b2].l, Get(out.iJ + 6) * r.lambda);
                Add(work.force[r.b2].a, Get(out.iJ + 9) * r.lambda);
            }
        }
        ScaleJacobian(r, w / (sum + r.cfm), out);
        out.bound = r.findex >= 0 ? r.findex : i | kFixedBit;
        out.b1 = ForceOffset(r.b1);
        out.b2 = ForceOffset(r.b2 >= 0 ? r.b2 : nb);
        out.b2out = ForceOffset(r.b2 >= 0 ? r.b2 : nb + 1);
        if (k > 0 && ReadsWritten(out, work.visit[k - 1], order[k - 1])) out.bound |= kFollowsBit;
        work.lambda[i] = r.lambda;
    }
}

// Rows with fixed bounds first, so that a friction row's normal multiplier is updated before it is read. One pass
// over the rows: the linked ones wait in `linked` meanwhile.
void SetVisitingOrder(int m, const Constraint* J, int* order, int* linked) {
    int k = 0, n = 0;
    for (int i = 0; i < m; ++i) {
        if (J[i].findex < 0)
            order[k++] = i;
        else
            linked[n++] = i;
    }
    std::copy(linked, linked + n, order + k);
}

// The constant c of divisor d with which (c x a) gives a % d for every 32-bit a (Lemire, Kaser and Kurz: "Faster
// remainder by direct computation", 2019): the low 64 bits of c x a are the fraction a / d, which multiplied by d
// brings the remainder up into the high 64 bits.
uint64_t RemainderConstant(uint32_t d) { return UINT64_MAX / d + 1; }

uint32_t Remainder(uint32_t a, uint64_t c, uint32_t d) {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(c * a) * d) >> 64);
}

void ShuffleOrder(int m, int* order, SolverWorkspace& work, RandomBits bits) {
    uint32_t* draws = work.draws.data();
    const uint64_t* remainderBy = work.remainderBy.data();
    bits(draws, m - 1);
    for (int i = 1; i < m; ++i) {
        const uint32_t d = static_cast<uint32_t>(i + 1);
        const int n = static_cast<int>(Remainder(draws[i - 1], remainderBy[d], d));
        std::swap(order[i], order[n]);
    }
}

void GrowRemainderConstants(std::vector<uint64_t>& remainderBy, int m) {
    const int had = static_cast<int>(remainderBy.size());
    if (had > m) return;
    remainderBy.resize(m + 1);
    for (int d = std::max(had, 1); d <= m; ++d) remainderBy[d] = RemainderConstant(static_cast<uint32_t>(d));
}

#if defined(__SSE2__)

inline __m128 XyzMask() { return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)); }

// x + y + z of v, its fourth lane ignored.
inline __m128 Sum3(__m128 v) {
    const __m128 xz = _mm_add_ss(v, _mm_movehl_ps(v, v));
    return _mm_add_ss(xz, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
}

// The choices of the sweep, made with masks, as the rows come in no predictable order. Select takes b where mask is
// set (every bit of a lane, or for a bound mask its sign bit) and a elsewhere.
struct MaskSelect {
    static __m128 BoundMask(int bound) {
        return _mm_castsi128_ps(_mm_srai_epi32(_mm_cvtsi32_si128(bound), 31));
    }
    static __m128 Select(__m128 a, __m128 b, __m128 mask) {
        return _mm_or_ps(_mm_and_ps(mask, b), _mm_andnot_ps(mask, a));
    }
};

#if defined(__x86_64__)
// The same with one blend, which reads only the mask's sign bits.
struct BlendSelect {
    [[gnu::target("avx")]] static __m128 BoundMask(int bound) { return _mm_castsi128_ps(_mm_cvtsi32_si128(bound)); }
    [[gnu::target("avx")]] static __m128 Select(__m128 a, __m128 b, __m128 mask) { return _mm_blendv_ps(a, b, mask); }
};
#endif

// What the visit of a row computes before its projection: the sum over the velocity changes it reads, its bounds,
// its multiplier l and rhs - l Ad.
struct Front {
    const Row* r;
    float* slot;
    __m128 sum, lo, hi, l, t;
};

// With kMove, the sweep visits the rows in a new order, next[k] = rows[moved[k]], and moves each one there as it
// goes, so that the new order's records are written in the same pass that reads the last ones. The moves are a
// gather over rows of which the cache holds few, so each row is asked for well ahead.
template <bool kMove, class Choice>
inline Front Visit(const Row* rows, const int* order, int m, int k, float* lambda, const Force* force,
                   const Move& move) {
    constexpr int kAhead = 16;
    int from = k;
    if constexpr (kMove) {
        if (k + kAhead < m) {
            const char* ahead = reinterpret_cast<const char*>(rows + move.moved[k + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        from = move.moved[k];
    }
    const Row& r = rows[from];
    const int index = order[from];
    if constexpr (kMove) {
        move.next[k] = r;
        move.nextOrder[k] = index;
    }
    const Force& f1 = At(force, r.b1);
    const Force& f2 = At(force, r.b2);
    const __m128 dot =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(r.J1l), _mm_load_ps(f1.l)),
                              _mm_mul_ps(_mm_load_ps(r.J1a), _mm_load_ps(f1.a))),
                   _mm_add_ps(_mm_mul_ps(_mm_load_ps(r.J2l), _mm_load_ps(f2.l)),
                              _mm_mul_ps(_mm_load_ps(r.J2a), _mm_load_ps(f2.a))));
    // A linked row's bounds are +-abs(factor x the linked multiplier), read at every visit.
    const __m128 fixed = Choice::BoundMask(r.bound);
    const __m128 factor = _mm_load_ss(&r.J2a[3]);
    const __m128 bound = _mm_and_ps(_mm_mul_ss(factor, _mm_load_ss(&lambda[r.bound & kIndexBits])),
                                    _mm_castsi128_ps(_mm_cvtsi32_si128(0x7fffffff)));
    Front f;
    f.r = &r;
    f.slot = &lambda[index];
    f.sum = Sum3(dot);
    f.hi = Choice::Select(bound, factor, fixed);
    f.lo = Choice::Select(_mm_sub_ss(_mm_setzero_ps(), bound), _mm_load_ss(&r.J2l[3]), fixed);
    f.l = _mm_load_ss(f.slot);
    f.t = _mm_sub_ss(_mm_load_ss(&r.J1l[3]), _mm_mul_ss(f.l, _mm_load_ss(&r.J1a[3])));
    return f;
}

// The rest of the visit: the projection, and the row's velocity changes added to its bodies' (read again here, as
// holding them from the start of the visit would take more registers than there are).
template <class Choice>
inline void Finish(const Front& f, Force* force) {
    const Row& r = *f.r;
    const __m128 l = f.l;
    __m128 delta = _mm_sub_ss(f.t, f.sum);
    // Projection onto [lo, hi]: the lower bound wins, as it is tested first. A clamped row moves its
    // multiplier to the bound; one left free keeps its delta as computed. A NaN stays NaN (minss and maxss
    // return their second operand when either is NaN), so the island stepper can drop it.
    const __m128 next = _mm_add_ss(l, delta);
    const __m128 projected = _mm_max_ss(f.lo, _mm_min_ss(f.hi, next));
    const __m128 clamped = _mm_cmpneq_ss(projected, next);
    delta = Choice::Select(delta, _mm_sub_ss(projected, l), clamped);
    _mm_store_ss(f.slot, projected);
    Force& f1 = At(force, r.b1);
    const Force& f2 = At(force, r.b2);
    Force& f2out = At(force, r.b2out);
    const __m128 fl1 = _mm_load_ps(f1.l);
    const __m128 fa1 = _mm_load_ps(f1.a);
    const __m128 fl2 = _mm_load_ps(f2.l);
    const __m128 fa2 = _mm_load_ps(f2.a);
    // iM J' is packed three floats a vector: the fourth lane read with it belongs to the next one (the last
    // one's to bound) and is zeroed, so the velocity changes' fourth lanes stay zero.
    const __m128 d = _mm_and_ps(_mm_shuffle_ps(delta, delta, 0), XyzMask());
    _mm_store_ps(f1.l, _mm_add_ps(fl1, _mm_mul_ps(_mm_load_ps(r.iJ), d)));
    _mm_store_ps(f1.a, _mm_add_ps(fa1, _mm_mul_ps(_mm_loadu_ps(r.iJ + 3), d)));
    _mm_store_ps(f2out.l, _mm_add_ps(fl2, _mm_mul_ps(_mm_loadu_ps(r.iJ + 6), d)));
    _mm_store_ps(f2out.a, _mm_add_ps(fa2, _mm_mul_ps(_mm_and_ps(_mm_loadu_ps(r.iJ + 9), XyzMask()), d)));
}

// Each row's visit is begun before the last one is finished, so that the processor works on both at once, and
// begun again once it is where it reads what the last one wrote (marked in its bound field). The loop is unrolled
// by two, so that the visits in flight stay in their registers instead of being copied from one to the other. The
// sweeps that call this flatten it, choices and all, into themselves.
template <bool kMove, class Choice>
inline void SweepRows(const Row* rows, const int* order, int m, float* lambda, Force* force, const Move& move) {
    if (m == 0) return;
    // Begins row k in `next` and finishes `last`, the row before it.
    auto step = [&](Front& last, Front& next, int k) {
        next = Visit<kMove, Choice>(rows, order, m, k, lambda, force, move);
        // Keeps the compiler from moving the visit below the branch, into the only path that uses it.
        asm volatile("" : "+x"(next.sum), "+x"(next.lo), "+x"(next.hi), "+x"(next.l), "+x"(next.t));
        bool follows;
        if constexpr (kMove) {
            // The marks are made for the new order as its rows are moved; the first row's is never read.
            follows = ReadsWritten(*next.r, *last.r, move.nextOrder[k - 1]);
            move.next[k].bound = (next.r->bound & ~kFollowsBit) | (follows ? kFollowsBit : 0);
        } else {
            follows = next.r->bound & kFollowsBit;
        }
        Finish<Choice>(last, force);
        if (follows) {
            next = kMove ? Visit<false, Choice>(move.next, move.nextOrder, m, k, lambda, force, move)
                         : Visit<false, Choice>(rows, order, m, k, lambda, force, move);
        }
    };
    Front a = Visit<kMove, Choice>(rows, order, m, 0, lambda, force, move), b;
    int k = 1;
    for (; k + 1 < m; k += 2) {
        step(a, b, k);
        step(b, a, k + 1);
    }
    if (k < m) {
        step(a, b, k);
        a = b;
    }
    Finish<Choice>(a, force);
}

[[gnu::flatten]] void Sweep(const Row* rows, const int* order, int m, float* lambda, Force* force, const Move& move) {
    if (move.moved)
        SweepRows<true, MaskSelect>(rows, order, m, lambda, force, move);
    else
        SweepRows<false, MaskSelect>(rows, order, m, lambda, force, move);
}

#if defined(__x86_64__)
#define GV_SWEEP_AVX 1
// The same sweep in the three-operand encoding, where the processor has it: the register copies that the
// two-operand one needs are a quarter of the loop, and its choices are blends. Only the encoding differs (no fused
// multiply-add is allowed here), so both give the same bits.
[[gnu::target("avx"), gnu::flatten]] void SweepAvx(const Row* rows, const int* order, int m, float* lambda,
                                                   Force* force, const Move& move) {
    if (move.moved)
        SweepRows<true, BlendSelect>(rows, order, m, lambda, force, move);
    else
        SweepRows<false, BlendSelect>(rows, order, m, lambda, force, move);
}
#endif

#else

inline float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline void MulAdd3(float* to, const float* v, float s) {
    to[0] += v[0] * s;
    to[1] += v[1] * s;
    to[2] += v[2] * s;
}

void Sweep(const Row* rows, const int* order, int m, float* lambda, Force* force, const Move& move) {
    if (move.moved) {
        for (int k = 0; k < m; ++k) {
            move.next[k] = rows[move.moved[k]];
            move.nextOrder[k] = order[move.moved[k]];
        }
        rows = move.next;
        order = move.nextOrder;
    }
    for (int k = 0; k < m; ++k) {
        const Row& r = rows[k];
        Force& f1 = At(force, r.b1);
        Force& f2 = At(force, r.b2out);
        const bool second = r.b2 == r.b2out;
        float sum = Dot3(r.J1l, f1.l) + Dot3(r.J1a, f1.a);
        if (second) sum += Dot3(r.J2l, f2.l) + Dot3(r.J2a, f2.a);
        float lo = r.J2l[3], hi = r.J2a[3];
        if (r.bound >= 0) {
            hi = std::fabs(hi * lambda[r.bound & kIndexBits]);
            lo = -hi;
        }
        float& l = lambda[order[k]];
        float delta = r.J1l[3] - l * r.J1a[3] - sum;
        const float next = l + delta;
        const bool below = next < lo;
        const bool clamped = below || next > hi;
        const float bound = below ? lo : hi;
        delta = clamped ? bound - l : delta;
        l = clamped ? bound : next;
        MulAdd3(f1.l, r.iJ, delta);
        MulAdd3(f1.a, r.iJ + 3, delta);
        if (second) {
            MulAdd3(f2.l, r.iJ + 6, delta);
            MulAdd3(f2.a, r.iJ + 9, delta);
        }
    }
}

#endif

template <class T>
void GrowTo(std::vector<T>& v, int n) {
    if (static_cast<int>(v.size()) < n) v.resize(n);
}

}  // namespace

void SOR_LCP_Managed(int m, Constraint* J, int nb, BodyInfo* binfo, const QuickStepParameters& qs, RandomBits bits,
                     SolverWorkspace& work) {
    GrowTo(work.visit, m);
    GrowTo(work.next, m);
    GrowTo(work.order, m);
    GrowTo(work.nextOrder, m);
    GrowTo(work.moved, m);
    GrowTo(work.lambda, m);
    GrowTo(work.force, nb + 2);
    GrowTo(work.draws, m);
    GrowRemainderConstants(work.remainderBy, m);
#if defined(GV_SWEEP_AVX)
    static const auto sweep = __builtin_cpu_supports("avx") ? SweepAvx : Sweep;
#else
    constexpr auto sweep = Sweep;
#endif
    SetVisitingOrder(m, J, work.order.data(), work.nextOrder.data());
    // The first order is drawn before the rows are prepared, so that they are written in it.
    const bool shuffles = m >= 2 && qs.num_iterations > 0;
    if (shuffles) ShuffleOrder(m, work.order.data(), work, bits);
    PrepareRows(m, J, nb, binfo, qs.w, work);
    for (int iteration = 0; iteration < qs.num_iterations; ++iteration) {
        Move move;
        if (iteration > 0 && (iteration & 7) == 0 && shuffles) {
            // The same draws as a shuffle of the order itself, made on the places instead, so that the rows are
            // moved from their last places by the sweep that first visits them in the new order; the order holds
            // for the next eight sweeps, which stream through them.
            for (int k = 0; k < m; ++k) work.moved[k] = k;
            ShuffleOrder(m, work.moved.data(), work, bits);
            move = {work.moved.data(), work.next.data(), work.nextOrder.data()};
        }
        sweep(work.visit.data(), work.order.data(), m, work.lambda.data(), work.force.data(), move);
        if (move.moved) {
            work.visit.swap(work.next);
            work.order.swap(work.nextOrder);
        }
    }
    for (int i = 0; i < m; ++i) {
        J[i].order = work.order[i];
        J[i].lambda = work.lambda[i];
    }
    for (int i = 0; i < nb; ++i) {
        binfo[i].cforcel = Get(work.force[i].l);
        binfo[i].cforcea = Get(work.force[i].a);
    }
}

void SOR_LCP_Managed(int m, Constraint* J, int nb, BodyInfo* binfo, const QuickStepParameters& qs, RandomBits bits) {
    SolverWorkspace work;
    SOR_LCP_Managed(m, J, nb, binfo, qs, bits, work);
}

void AccumulateFeedback(const Constraint* J, int ofs, int m, bool hasSecondBody, JointFeedback& feedback) {
    Vector3 f1, t1, f2, t2;
    for (int i = ofs; i < ofs + m; ++i) {
        f1 += J[i].J1l * J[i].lambda;
        t1 += J[i].J1a * J[i].lambda;
        f2 += J[i].J2l * J[i].lambda;
        t2 += J[i].J2a * J[i].lambda;
    }
    feedback.f1 = f1;
    feedback.t1 = t1;
    if (hasSecondBody) {
        feedback.f2 = f2;
        feedback.t2 = t2;
    }
}

}  // namespace GV
