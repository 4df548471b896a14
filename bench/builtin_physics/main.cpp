// One fixed step of the built-in physics with 1,000 boxes, resting (asleep on a floor) and falling, with a
// trigger volume around them so that every box is reported every step; and ray casts into the resting pile.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr int kBoxes = 1000;
constexpr float kStep = 0.02f;

/// Counts the trigger reports, as a game component listening to them would.
class TriggerCounter : public Behaviour {
    ENGINE_COMPONENT(TriggerCounter, Behaviour)
public:
    long stays = 0;
    void OnTriggerStay(Collider*) override { ++stays; }
};

// Without a Rigidbody the box stays where it is put, which is how the floor and the trigger zone
// are made.
SceneObject* Box(Vector3 position, Vector3 size, bool dynamic) {
    SceneObject* go = SceneObject::Create("Box");
    go->transform()->setPosition(position);
    go->AddComponent<BoxCollider>()->setSize(size);
    if (dynamic) go->AddComponent<Rigidbody>();
    return go;
}

TriggerCounter* TriggerAround(Vector3 center, Vector3 size) {
    SceneObject* zone = Box(center, size, false);
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    return zone->AddComponent<TriggerCounter>();
}

// Takes a copy, so the caller's order is kept. v must not be empty; with an even count the upper
// of the two middle values is returned, e.g. index 100 of 200. A few slow outliers hardly move it.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double MicrosecondsOf(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Times each step on its own rather than the whole run, so that a median can be taken.
std::vector<double> TimeSteps(int steps) {
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) times.push_back(MicrosecondsOf([] { Physics::Simulate(kStep); }));
    return times;
}

void RestingBoxes() {
    Runtime::Reset();
    Box({0, -0.5f, 0}, {100, 1, 100}, false);
    // Rows of 32 boxes, 1.5 apart; the last row, from i = 992, holds 8. A centre at 0.5 puts a
    // unit box exactly on the floor's top at 0.
    for (int i = 0; i < kBoxes; ++i) Box({(i % 32) * 1.5f - 24, 0.5f, (i / 32) * 1.5f - 24}, Vector3::one, true);
    TriggerCounter* counter = TriggerAround({0, 1, 0}, {60, 4, 60});
    std::vector<Rigidbody*> bodies = Object::FindAll<Rigidbody>();
    // 300 untimed steps, 6 simulated seconds, let the boxes fall asleep. Any still awake would
    // make the timing below something other than a resting one, hence the warning.
    for (int i = 0; i < 300; ++i) Physics::Simulate(kStep);
    int awake = 0;
    for (Rigidbody* rb : bodies) awake += !rb->IsSleeping();
    if (awake) std::printf("warning: %d boxes still awake\n", awake);
    // Drops the reports from settling, so that the 200 timed steps alone must yield at least
    // 200,000.
    counter->stays = 0;
    double us = Median(TimeSteps(200));
    std::printf("scene=resting_boxes n=%d us_per_step=%.1f\n", kBoxes, us);
    if (counter->stays < 200L * kBoxes) std::printf("warning: %ld trigger reports, fewer than every box every step\n",
                                                    counter->stays);

    std::vector<double> rays;
    for (int i = 0; i < 1000; ++i) {
        // The ray grid is spaced 1.2 by 1.9 against 1.5 for the boxes, so rays meet boxes and gaps
        // alike: i = 0 is above the first box, while i = 2, at x = -21.6, falls between boxes
        // ending at -22 and starting at -21.5.
        Vector3 origin((i % 40) * 1.2f - 24, 5, (i / 40) * 1.9f - 24);
        rays.push_back(MicrosecondsOf([&] { Physics::Raycast(origin, Vector3::down, 10.0f); }));
    }
    std::printf("scene=raycast_resting_boxes n=%d us_per_ray=%.2f\n", kBoxes, Median(rays));
}

void FallingBoxes() {
    Runtime::Reset();
    Box({0, -0.5f, 0}, {100, 1, 100}, false);
    // Ten layers of 10 by 10, with centres from 40 up to 58. Spacing of 2 leaves 1 between unit
    // boxes, so they fall without touching.
    for (int i = 0; i < kBoxes; ++i) Box({(i % 10) * 2.0f - 9, 40.0f + (i / 100) * 2.0f, ((i / 10) % 10) * 2.0f - 9},
                                         Vector3::one, true);
    TriggerCounter* counter = TriggerAround({0, 40, 0}, {30, 44, 30});
    // 60 steps: the lowest layer falls from 40 m to about 33 m, all still in the air and inside the trigger.
    double us = Median(TimeSteps(60));
    std::printf("scene=falling_boxes n=%d us_per_step=%.1f\n", kBoxes, us);
    // 60 steps are timed but only 59 reports per box are required, which leaves room for one step
    // without them.
    if (counter->stays < 59L * kBoxes) std::printf("warning: %ld trigger reports, fewer than every box every step\n",
                                                   counter->stays);
}

}  // namespace

int main() {
    RestingBoxes();
    FallingBoxes();
    Runtime::Reset();
    return 0;
}
