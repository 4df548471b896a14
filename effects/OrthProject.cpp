/*
 * Rebuilds a box projection every frame from radio, joins it with the projector's world-to-local
 * matrix and the depth flip, and sets the product as a global shader matrix.
 */
#include "effects/OrthProject.h"

#include "engine/render/Shader.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(OrthProject);

void OrthProject::OnFirstFrame() { m = Matrix4x4::TRS(Vector3::zero, Quaternion::identity, Vector3(1, 1, -1)); }

void OrthProject::CreateOrthogonalProjectMatrix(Matrix4x4& matrix, Vector3 max, Vector3 min) {
    matrix = Matrix4x4::zero;
    matrix.m[0][0] = 2.0f / (max.x - min.x);
    // For x from 10 to 30 the scale is 0.1 and the offset -2, so 10 maps to -1 and 30 to 1.
    matrix.m[0][3] = -0.5f * (max.x + min.x) * matrix.m[0][0];
    matrix.m[1][1] = 2.0f / (max.y - min.y);
    matrix.m[1][3] = -0.5f * (max.y + min.y) * matrix.m[1][1];
    matrix.m[2][2] = 1.0f / (max.z - min.z);
    matrix.m[2][3] = -min.z * matrix.m[2][2];
    matrix.m[3][3] = 1.0f;
}

void OrthProject::OnFrame() {
    v3MaxPosition = Vector3::one * radio;
    v3MinPosition = -Vector3::one * radio;
    CreateOrthogonalProjectMatrix(m_projMatrix, v3MaxPosition, v3MinPosition);
    if (!projector) return;
    world2ProjView = projector->worldToLocalMatrix();
    // The rightmost matrix acts first: world to projector space, then the box, then the flip.
    cmo = (m * m_projMatrix) * world2ProjView;
    Shader::SetGlobalMatrix("projM2", cmo);
}
