/*
 * Turns the point where a touch ray or a collision meets the surface into a cell for the ripple
 * component. Touches wait until the size of the normal texture has been read, which is retried
 * each frame, because the texture coordinate is scaled by it. Both routes end in SplashAt, which
 * also passes the point to the material.
 */
#include "effects/ShootUV.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ShootUV);

namespace {
constexpr int kWaterLayerMask = 1 << 4;
}

void ShootUV::OnCreate() {
    SWU = FindFirst<Screenwater_UI>();
    thisrender = GetComponent<Renderer>();
}

// Forgets the size, so a texture exchanged in the meantime is measured again.
void ShootUV::OnEnable() { frist = false; }

void ShootUV::OnFrame() {
    if (!frist) ReadTextureSize();
    if (!Input::GetMouseButton(0) || !cam) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit, 800.0f, kWaterLayerMask)) return;
    if (!dynamic_cast<MeshCollider*>(hit.collider()) || !frist) return;
    SplashAt(hit);
}

void ShootUV::OnCollisionEnter(const Collision& collision) {
    if (collision.contactCount() == 0) return;
    const ContactPoint& contact = collision.GetContact(0);
    RaycastHit hit;
    if (Physics::Raycast(contact.point, contact.normal, hit, 16.0f)) SplashAt(hit);
}

// A 1 x 1 texture is a placeholder, not the surface's size.
void ShootUV::ReadTextureSize() {
    if (!thisrender || !thisrender->sharedMaterial()) return;
    std::shared_ptr<Texture> normals = thisrender->sharedMaterial()->GetTexture("_NorTex");
    if (!normals || (normals->width() <= 1 && normals->height() <= 1)) return;
    width = normals->width();
    height = normals->height();
    frist = true;
}

// With u = 0.25 and a texture 128 wide, the splash goes to column 32 while the material receives x
// = 0.75. Without a ripple component the material still gets its point.
void ShootUV::SplashAt(const RaycastHit& hit) {
    const float u = hit.textureCoord.x;
    const float v = hit.textureCoord.y;
    V4.x = 1.0f - u;
    V4.y = 1.0f - v;
    if (SWU)
        SWU->SplashOther(static_cast<int>(u * static_cast<float>(width)),
                         static_cast<int>(v * static_cast<float>(height)));
    if (thisrender && thisrender->sharedMaterial()) thisrender->sharedMaterial()->SetVector("_SetPoint", V4);
}
