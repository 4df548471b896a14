/*
 * While the primary button is held, casts a ray from the main camera and uses the texture
 * coordinate of the hit, scaled by the size of the normal texture, as one cell for both the black
 * pixel and the splash. A missing camera, hit, material or texture ends the frame's work before
 * anything is painted or splashed.
 */
#include "effects/ShootUVMat.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ShootUVMat);

void ShootUVMat::OnFirstFrame() { cam = Camera::main(); }

void ShootUVMat::OnFrame() {
    if (!Input::GetMouseButton(0) || !cam) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit)) return;
    Collider* collider = hit.collider();
    Renderer* surface = collider ? collider->GetComponent<Renderer>() : nullptr;
    if (!surface || !surface->sharedMaterial() || !surface->sharedMaterial()->mainTexture()) return;
    if (!dynamic_cast<MeshCollider*>(collider)) return;

    const float u = hit.textureCoord.x;
    const float v = hit.textureCoord.y;
    V4.x = u;
    V4.y = v;
    Material& own = surface->material();
    std::shared_ptr<Texture> normals = own.GetTexture("_NorTex");
    if (!normals) return;
    const int px = static_cast<int>(u * static_cast<float>(normals->width()));
    const int py = static_cast<int>(v * static_cast<float>(normals->height()));
    // A main texture of another kind is left unpainted, but the splash and the material's point
    // still follow.
    if (auto* painted = dynamic_cast<Texture2D*>(own.mainTexture().get())) {
        painted->SetPixel(px, py, Color::black);
        painted->Apply();
    }
    if (SWU) SWU->SplashOther(px, py);
    surface->sharedMaterial()->SetVector("_SetPoint", V4);
}
