// Steps the same scenes in this engine and in Bullet and prints the median time per step of each, side by side,
// with what each solved and how well: rows per step, the deepest penetration and the widest joint separation.
#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "StepScene.h"

namespace {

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

// Both engines hold the scene at once and take their steps in turn, so that whatever else the machine does
// falls on both alike.
void Run(const bench::SceneSpec& scene) {
    std::unique_ptr<bench::Stepper> gvEngine = bench::MakeGV(scene);
    std::unique_ptr<bench::Stepper> btEngine = bench::MakeBullet(scene);
    bench::Measurement gv, bt;
    for (int step = 0; step < scene.steps; ++step) {
        gv.stepMicroseconds.push_back(Time(*gvEngine));
        bt.stepMicroseconds.push_back(Time(*btEngine));
        gvEngine->Check(gv);
        btEngine->Check(bt);
    }
    const double gvUs = Median(gv.stepMicroseconds);
    const double btUs = Median(bt.stepMicroseconds);
    std::printf("scene=%s n=%d steps=%d gv_us=%.1f bullet_us=%.1f ratio=%.2f\n", scene.name.c_str(),
                scene.dynamicBodies, scene.steps, gvUs, btUs, gvUs / btUs);
    std::printf("  scene=%s n=%d gv_rows=%.0f bullet_rows=%.0f gv_max_depth=%.4f bullet_max_depth=%.4f "
                "gv_max_separation=%.4f bullet_max_separation=%.4f\n",
                scene.name.c_str(), scene.dynamicBodies, gv.rows / scene.steps, bt.rows / scene.steps, gv.maxDepth,
                bt.maxDepth, gv.maxSeparation, bt.maxSeparation);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // An optional argument picks one scene by name, for profiling.
    const std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&](const char* name) { return only.empty() || only == name; };
    if (wanted("pyramid"))
        for (int layers : {10, 20, 40}) Run(bench::Pyramid(layers));
    if (wanted("chain"))
        for (int links : {10, 100, 1000}) Run(bench::Chain(links));
    if (wanted("free"))
        for (int count : {1000, 10000}) Run(bench::FreeBodies(count));
    return 0;
}
