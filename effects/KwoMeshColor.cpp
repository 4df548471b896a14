#include "effects/KwoMeshColor.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(KwoMeshColor);

void KwoMeshColor::Awake() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    filter->mesh();
    mesh = filter->sharedMesh();
    vertices = mesh->vertices();
    colors.assign(vertices.size(), Color());
}

void KwoMeshColor::SetColor(Color color) {
    colors.assign(colors.size(), color);
    if (mesh) mesh->setColors(colors);
}
