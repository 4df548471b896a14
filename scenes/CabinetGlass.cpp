#include "scenes/CabinetGlass.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/ShaderLibrary.h"

using namespace engine;

namespace scenes {

const char* const kGlassShader = "Scenes/CabinetGlass";

namespace {

// Light gathers at a pane's rim (where the glass is seen edge-on) and in a soft band across it. A streak is such
// a band on its own quad, brightest along its middle, "_Streak" its opacity there.
const ShaderLibrary::Definition kGlass(kGlassShader, {.fragment = R"(
uniform vec4 _Color;
uniform float _Streak;
void main() {
    if (_Streak > 0.0) {
        float across = 1.0 - abs(2.0 * vUV.x - 1.0);
        fragColor = vec4(mix(_Color.rgb, vec3(1.0), 0.6), _Streak * across * across);
        return;
    }
    vec2 toRim = min(vUV, 1.0 - vUV);
    float rim = 1.0 - smoothstep(0.0, 0.03, min(toRim.x, toRim.y));
    float band = vUV.x * 0.8 + vUV.y * 0.6;
    float sheen = 1.0 - smoothstep(0.0, 0.12, abs(band - 0.55));
    float light = max(rim * 0.35, sheen * 0.05);
    fragColor = vec4(mix(_Color.rgb, vec3(1.0), light * 2.0), _Color.a + light);
}
)"});

void Pane(const char* name, Transform* root, const std::shared_ptr<Mesh>& quad, const std::shared_ptr<Material>& m,
          Vector3 position, float yaw, float width, float height, float tilt = 0) {
    SceneObject* go = SceneObject::Create(name, root);
    go->transform()->setPosition(position);
    go->transform()->setRotation(Quaternion::Euler(0, yaw, tilt));
    go->transform()->setLocalScale(Vector3(width, height, 1));
    go->AddComponent<MeshFilter>()->setSharedMesh(quad);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->setSharedMaterial(m);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
}

}  // namespace

void BuildCabinetGlass(Transform* root, Vector3 center, float halfWidth, float bottom, float height) {
    auto glass = std::make_shared<Material>("Glass", kGlassShader);
    glass->setColor(Color(0.75f, 0.88f, 1.0f, 0.04f));
    glass->renderQueue = 3000;
    auto streak = std::make_shared<Material>(*glass);
    streak->SetFloat("_Streak", 0.08f);
    auto rim = std::make_shared<Material>(*glass);
    rim->SetFloat("_Streak", 0.3f);
    auto quad = PrimitiveMeshes::Quad();
    float y = bottom + height / 2;
    float w = 2 * halfWidth;
    center.y = y;
    // The quad faces -z; the camera looks along +z from in front of the cabinet, so the front pane shows its face
    // and the others are turned to show theirs inwards. The front pane fills the player's whole view: it shows
    // only its top rim and two slanted streaks of light, the panes behind it give the tint.
    Vector3 front = center + Vector3(0, 0, -halfWidth);
    Pane("GlassFront", root, quad, rim, front + Vector3(0, height / 2 - 0.04f, 0), 0, 0.08f, w, 90);
    Pane("GlassFrontStreak", root, quad, streak, front + Vector3(-0.35f * halfWidth, 0, 0), 0, 0.25f * halfWidth,
         0.85f * height, -20);
    Pane("GlassFrontStreak", root, quad, streak, front + Vector3(0.3f * halfWidth, 0, 0), 0, 0.1f * halfWidth,
         0.85f * height, -20);
    Pane("GlassBack", root, quad, glass, center + Vector3(0, 0, halfWidth), 0, w, height);
    Pane("GlassLeft", root, quad, glass, center + Vector3(halfWidth, 0, 0), 90, w, height);
    Pane("GlassRight", root, quad, glass, center + Vector3(-halfWidth, 0, 0), -90, w, height);
}

}  // namespace scenes
