// Steps the same scenes in this engine and in Bullet and prints the median time per step of each, side by side,
// with what each solved and how well: rows per step, the deepest penetration and the widest joint separation.
//
// Pyramids run on to a minute of simulated time after their timed steps; their lines add the fraction of boxes
// still within 0.1 m of where they started in each engine, and the deepest penetration over that minute. Bullet
// always runs kIterations. Where this engine's pyramid does not stand at kIterations, the fewest iterations that
// hold it (every box in place for the whole minute, up to kMostIterations) are looked for with this engine alone,
// and the pyramid is run again side by side at that count, on a line of its own.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "StepScene.h"

namespace {

constexpr int kMostIterations = 128;
/// Tried in turn until one holds; the gap below it is then halved down to kIterationStep.
constexpr int kIterationLadder[] = {32, 48, 64, 96, kMostIterations};
constexpr int kIterationStep = 4;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Time(bench::Stepper& engine) {
    const auto start = std::chrono::steady_clock::now();
    engine.Step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

int StandingSteps() { return static_cast<int>(std::lround(bench::kStandingSeconds / bench::kStep)); }

/// The fraction of bodies within kStandingDistance of where they started.
float Standing(const std::vector<engine::Vector3>& start, const std::vector<engine::Vector3>& now) {
    int standing = 0;
    for (size_t i = 0; i < start.size(); ++i)
        if ((now[i] - start[i]).magnitude() <= bench::kStandingDistance) ++standing;
    return start.empty() ? 1.0f : static_cast<float>(standing) / static_cast<float>(start.size());
}

/// One engine's run of a scene: its timed steps' measurement, and the deepest penetration of the whole run.
struct Side {
    std::unique_ptr<bench::Stepper> engine;
    std::vector<engine::Vector3> start;
    bench::Measurement timed;
    float maxDepth = 0;

    explicit Side(std::unique_ptr<bench::Stepper> e) : engine(std::move(e)), start(engine->Positions()) {}
    void Check(bool isTimed) {
        bench::Measurement untimed;
        bench::Measurement& m = isTimed ? timed : untimed;
        engine->Check(m);
        maxDepth = std::max(maxDepth, m.maxDepth);
    }
    float standing() const { return Standing(start, engine->Positions()); }
};

// Both engines hold the scene at once and take their timed steps in turn, so that whatever else the machine does
// falls on both alike. Returns this engine's standing fraction (1 for scenes that are not pyramids).
float Run(const bench::SceneSpec& scene, int iterations) {
    Side gv(bench::MakeGV(scene, iterations));
    Side bt(bench::MakeBullet(scene, bench::kIterations));
    const int steps = scene.standing ? std::max(scene.steps, StandingSteps()) : scene.steps;
    for (int step = 0; step < steps; ++step) {
        const bool timed = step < scene.steps;
        if (timed) {
            gv.timed.stepMicroseconds.push_back(Time(*gv.engine));
            bt.timed.stepMicroseconds.push_back(Time(*bt.engine));
        } else {
            gv.engine->Step();
            bt.engine->Step();
        }
        gv.Check(timed);
        bt.Check(timed);
    }
    const double gvUs = Median(gv.timed.stepMicroseconds);
    const double btUs = Median(bt.timed.stepMicroseconds);
    std::printf("scene=%s n=%d steps=%d gv_us=%.1f bullet_us=%.1f ratio=%.2f", scene.name.c_str(),
                scene.dynamicBodies, scene.steps, gvUs, btUs, gvUs / btUs);
    const float standing = scene.standing ? gv.standing() : 1.0f;
    if (scene.standing)
        std::printf(" iterations=%d gv_standing=%.3f bullet_standing=%.3f gv_max_depth_60s=%.4f "
                    "bullet_max_depth_60s=%.4f",
                    iterations, standing, bt.standing(), gv.maxDepth, bt.maxDepth);
    std::printf("\n  scene=%s n=%d gv_rows=%.0f bullet_rows=%.0f gv_max_depth=%.4f bullet_max_depth=%.4f "
                "gv_max_separation=%.4f bullet_max_separation=%.4f\n",
                scene.name.c_str(), scene.dynamicBodies, gv.timed.rows / scene.steps, bt.timed.rows / scene.steps,
                gv.timed.maxDepth, bt.timed.maxDepth, gv.timed.maxSeparation, bt.timed.maxSeparation);
    std::fflush(stdout);
    return standing;
}

/// Whether this engine holds the pyramid at `iterations`: every box within kStandingDistance at every second of
/// the minute. Stops at the first second a box is out of place.
bool Holds(const bench::SceneSpec& scene, int iterations) {
    Side gv(bench::MakeGV(scene, iterations));
    const int perSecond = static_cast<int>(std::lround(1.0f / bench::kStep));
    for (int step = 1; step <= StandingSteps(); ++step) {
        gv.engine->Step();
        if (step % perSecond == 0 && gv.standing() < 1.0f) return false;
    }
    return true;
}

/// The fewest iterations up to kMostIterations at which this engine holds the pyramid (to kIterationStep), or 0.
int FewestHolding(const bench::SceneSpec& scene) {
    int failed = bench::kIterations;
    for (int k : kIterationLadder) {
        if (!Holds(scene, k)) {
            failed = k;
            continue;
        }
        int held = k;
        while (held - failed > kIterationStep) {
            const int mid = (failed + held) / 2 / kIterationStep * kIterationStep;
            (Holds(scene, mid) ? held : failed) = mid;
        }
        return held;
    }
    return 0;
}

void RunPyramid(int layers) {
    const bench::SceneSpec scene = bench::Pyramid(layers);
    if (Run(scene, bench::kIterations) >= 1.0f) return;
    if (const int k = FewestHolding(scene)) {
        Run(scene, k);
        return;
    }
    std::printf("  scene=%s n=%d gv_holds_at_iterations=none_up_to_%d\n", scene.name.c_str(), scene.dynamicBodies,
                kMostIterations);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // An optional argument picks one scene by name, and a second one of its sizes, for profiling.
    const std::string only = argc > 1 ? argv[1] : "";
    const int size = argc > 2 ? std::atoi(argv[2]) : 0;
    auto wanted = [&](const char* name, int n) { return (only.empty() || only == name) && (!size || size == n); };
    for (int layers : {10, 20, 40})
        if (wanted("pyramid", layers)) RunPyramid(layers);
    for (int links : {10, 100, 1000})
        if (wanted("chain", links)) Run(bench::Chain(links), bench::kIterations);
    for (int count : {1000, 10000})
        if (wanted("free", count)) Run(bench::FreeBodies(count), bench::kIterations);
    return 0;
}
