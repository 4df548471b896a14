#include "engine/render/RendererDraw.h"

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

bool Replaced(const Camera& camera, const Material* material) {
    const auto& replacement = camera.replacementShader();
    if (!replacement || camera.replacementTag().empty()) return true;
    if (!material) return false;
    std::string wanted = replacement->GetTag(camera.replacementTag());
    return !wanted.empty() && Shader::Find(material->shader)->GetTag(camera.replacementTag()) == wanted;
}

/// Shaders whose names say they ignore the scene's light.
bool IsUnlit(const std::string& shader) {
    for (const char* word : {"Unlit", "UI", "Sprites", "Particles", "Laser", "GUI"})
        if (shader.find(word) != std::string::npos) return true;
    return false;
}

/// The code a material draws with as `camera` sees it: the camera's replacement shader's, or the material's own;
/// null for the built-in look.
const ShaderCode* CodeOf(const Camera& camera, const Material& m) {
    if (const auto& replacement = camera.replacementShader())
        if (const ShaderCode* code = ShaderLibrary::Find(replacement->name)) return code;
    return ShaderLibrary::Find(m.shader);
}

GpuDraw::Surface SurfaceOf(const Renderer& r, const Camera& camera) {
    GpuDraw::Surface s;
    const Material* m = r.sharedMaterial().get();
    if (!m) {
        s.color = Color::magenta;  // what a device shows for a missing material
        return s;
    }
    s.code.code = CodeOf(camera, *m);
    s.code.material = m;
    s.code.overrides = &r.propertyBlock();
    s.code.transparent = m->renderQueue >= 2500;
    s.code.receiveShadows = r.receiveShadows;
    if (!m->FindColor("_Color", s.color)) s.color = Color::white;
    r.propertyBlock().FindColor("_Color", s.color);
    if (auto texture = m->mainTexture()) {
        s.texture = texture.get();
        s.textureScale = m->GetTextureScale("_MainTex");
        s.textureOffset = m->GetTextureOffset("_MainTex");
    }
    s.transparent = m->renderQueue >= 2500;
    s.lit = !IsUnlit(m->shader);
    return s;
}

QuadVertex Vertex(Vector3 p, Color c, float u = 0.0f, float v = 0.0f) {
    return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
}

/// A ribbon through the points, facing the eye, its width and colour running from start to end.
void DrawLine(const LineRenderer& line, const GpuDraw::Surface& surface, const GpuDraw::View& view,
              RenderTexture& target) {
    const auto& points = line.positions();
    if (points.size() < 2) return;
    Color tint = surface.code.code ? Color::white : surface.color;
    Matrix4x4 m = line.useWorldSpace ? Matrix4x4::identity : line.transform()->localToWorldMatrix();
    static std::vector<QuadVertex> vertices;  // reused from draw to draw
    vertices.clear();
    float last = static_cast<float>(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 a = m.MultiplyPoint3x4(points[i]);
        Vector3 b = m.MultiplyPoint3x4(points[i + 1]);
        Vector3 toEye = view.orthographic ? -view.forward : view.eye - (a + b) * 0.5f;
        Vector3 side = Vector3::Cross(b - a, toEye).normalized();
        float ta = static_cast<float>(i) / last, tb = static_cast<float>(i + 1) / last;
        Vector3 wa = side * (0.5f * (line.startWidth + (line.endWidth - line.startWidth) * ta));
        Vector3 wb = side * (0.5f * (line.startWidth + (line.endWidth - line.startWidth) * tb));
        Color ca = Color::LerpUnclamped(line.startColor, line.endColor, ta) * tint;
        Color cb = Color::LerpUnclamped(line.startColor, line.endColor, tb) * tint;
        QuadVertex q[4] = {Vertex(a - wa, ca, ta, 0), Vertex(a + wa, ca, ta, 1), Vertex(b + wb, cb, tb, 1),
                           Vertex(b - wb, cb, tb, 0)};
        for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back(q[k]);
    }
    GpuDraw::Quads quads;
    quads.vertices = vertices.data();
    quads.count = static_cast<int>(vertices.size());
    quads.matrix = view.viewProjection;
    quads.depthTest = true;
    quads.viewport = view.viewport;
    quads.code = surface.code;
    GpuDraw::DrawQuads(quads, target);
}

}  // namespace

bool RendererDraw::IsTransparent(const Renderer& r) {
    return r.sharedMaterial() && r.sharedMaterial()->renderQueue >= 2500;
}

void RendererDraw::Draw(Renderer& r, const Camera& camera, const GpuDraw::View& view, RenderTexture& target) {
    if (!Replaced(camera, r.sharedMaterial().get())) return;
    if (!r.castShadows && camera.replacementShader())
        if (const ShaderCode* code = ShaderLibrary::Find(camera.replacementShader()->name); code && code->drawsShadows)
            return;
    if (auto* line = dynamic_cast<LineRenderer*>(&r)) {
        DrawLine(*line, SurfaceOf(r, camera), view, target);
        return;
    }
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r)) {
        if (const Mesh* mesh = skinned->BakedMesh())
            GpuDraw::DrawMesh(*mesh, r.transform()->localToWorldMatrix(), SurfaceOf(r, camera), view, target);
        return;
    }
    if (!dynamic_cast<MeshRenderer*>(&r)) return;
    auto* filter = r.GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    GpuDraw::DrawMesh(*filter->sharedMesh(), r.transform()->localToWorldMatrix(), SurfaceOf(r, camera), view, target);
}

void RendererDraw::DrawDebugLines(const GpuDraw::View& view, RenderTexture& target) {
    const auto& lines = DebugLines::lines();
    if (lines.empty()) return;
    static std::vector<QuadVertex> vertices;  // reused from frame to frame
    vertices.clear();
    for (const DebugLines::Line& line : lines) {
        vertices.push_back(Vertex(line.start, line.color));
        vertices.push_back(Vertex(line.end, line.color));
    }
    GpuDraw::DrawLines(vertices.data(), static_cast<int>(vertices.size()), view, target);
}

}  // namespace engine
