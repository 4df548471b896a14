/*
 * Counts down a timer and, on each tick, recolours the whole list gathered at the first frame from
 * one shared tick count.
 */
#include "effects/KwoControlMeshCol.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(KwoControlMeshCol);

void KwoControlMeshCol::OnFirstFrame() {
    SMC.clear();
    for (KwoMeshColor* c : GetComponentsInChildren<KwoMeshColor>()) SMC.emplace_back(c);
}

void KwoControlMeshCol::OnFrame() {
    timer -= Time::deltaTime();
    if (timer > 0.0f) return;
    AddTime += 1.0f;
    const float n = static_cast<float>(SMC.size());
    for (size_t k = 0; k < SMC.size(); ++k) {
        // With 4 elements and AddTime 1, k = 3 gives 0 (red) and the others 1 to 3 (green); at
        // AddTime 2, k = 2 is red.
        float t = std::fmod(static_cast<float>(k) + AddTime, n);
        if (SMC[k]) SMC[k]->SetColor(Color::Lerp(Color::red, Color::green, t));
    }
    timer = 0.1f;
}
