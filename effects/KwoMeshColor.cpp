#include "effects/KwoMeshColor.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(KwoMeshColor);

void KwoMeshColor::OnCreate() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    filter->mesh();
    mesh = filter->sharedMesh();
    vertices = mesh->vertices();
    colors.assign(vertices.size(), Color());
}

void KwoMeshColor::SetColor(Color color) {
    colors.assign(colors.size(), color);
    // Set again every frame by the chases: an unchanged colour leaves the mesh as it is (nothing to send again).
    if (mesh && mesh->colors() != colors) mesh->setColors(colors);
}
