/*
 * Runs a timed chase in which two separate counters stay in step: AddTime picks the highlighted
 * renderer and j the one the light moves to. Each tick raises AddTime, moves the light and then
 * recolours the whole list.
 */
#include "effects/KwoMeshInsColor.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(KwoMeshInsColor);

void KwoMeshInsColor::OnFirstFrame() {
    timer = speed;
    MR.clear();
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>()) MR.emplace_back(r);
    properties = MaterialOverrides();
    // The first tick raises AddTime to 1, which highlights the last renderer, so j starts there
    // too.
    j = static_cast<int>(MR.size()) - 1;
    pos = Vector3(0.0f, 0.0f, 0.015f);
}

void KwoMeshInsColor::OnFrame() {
    timer -= Time::deltaTime();
    if (timer > 0.0f) return;
    AddTime += 1.0f;
    MoveLight();
    Recolour();
    timer = speed;
}

// The light walks from the last renderer down to the second; on the first renderer's turn it stays where it is.
void KwoMeshInsColor::MoveLight() {
    // With 3 renderers j goes 2, 1, 0 and back to 2, matching the highlight. An empty list leaves
    // j at -1 and is never indexed.
    if (j < 1) {
        j = static_cast<int>(MR.size()) - 1;
        return;
    }
    MeshRenderer* next = MR[static_cast<size_t>(j)];
    if (FlashLight && next) FlashLight->setPosition(next->transform()->position() + pos);
    --j;
}

void KwoMeshInsColor::Recolour() {
    const float n = static_cast<float>(MR.size());
    for (size_t i = 0; i < MR.size(); ++i) {
        float t = std::fmod(static_cast<float>(i) + AddTime, n);
        properties.SetColor("_Color", Color::Lerp(AColor, BColor, t));
        if (MR[i]) MR[i]->SetPropertyBlock(properties);
    }
}
