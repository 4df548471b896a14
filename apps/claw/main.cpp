// The game's main job. Until the play scene exists it runs the runtime headless for a second of frames and
// reports what ran, so that the command and its build stay true as the game grows.
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

class Heartbeat : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Heartbeat, engine::MonoBehaviour)
public:
    int updates = 0;
    int fixedSteps = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedSteps; }
};

}  // namespace

int main() {
    using namespace engine;
    auto* beat = GameObject::Create("Heartbeat")->AddComponent<Heartbeat>();
    Runtime::RunFrames(60, 1.0f / 60.0f);
    std::printf("runtime frames=%d updates=%d fixed_steps=%d time=%.2f\n", Time::frameCount(), beat->updates,
                beat->fixedSteps, Time::time());
    Runtime::Shutdown();
    return 0;
}
