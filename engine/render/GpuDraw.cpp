#include "engine/render/GpuDraw.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/GlApi.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using Program = GpuDevice::Program;

void SetMatrix(GpuDevice& device, Program program, const char* name, const Matrix4x4& m) {
    // Rows first: m[row][column].
    gl::UniformMatrix4fv(device.Uniform(program, name), 1, GL_TRUE, &m.m[0][0]);
}

void SetColor(GpuDevice& device, Program program, const char* name, Color c) {
    gl::Uniform4f(device.Uniform(program, name), c.r, c.g, c.b, c.a);
}

void SetVector(GpuDevice& device, Program program, const char* name, Vector3 v) {
    gl::Uniform3f(device.Uniform(program, name), v.x, v.y, v.z);
}

/// The viewport (and a scissor that keeps clears and draws inside it), in whole pixels of the target.
void SetViewport(const Rect& viewport, const RenderTexture& target) {
    int x0 = std::clamp(static_cast<int>(std::floor(viewport.xMin())), 0, target.width());
    int y0 = std::clamp(static_cast<int>(std::floor(viewport.yMin())), 0, target.height());
    int x1 = std::clamp(static_cast<int>(std::ceil(viewport.xMax())), 0, target.width());
    int y1 = std::clamp(static_cast<int>(std::ceil(viewport.yMax())), 0, target.height());
    gl::Viewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                 static_cast<GLsizei>(std::lround(viewport.width)), static_cast<GLsizei>(std::lround(viewport.height)));
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void Blending(bool on) {
    if (on) {
        gl::Enable(GL_BLEND);
        // The target keeps its own alpha: what is drawn over it shows through it, as a display composes.
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    } else {
        gl::Disable(GL_BLEND);
    }
}

}  // namespace

void GpuDraw::Clear(const Rect& viewport, bool depth, bool color, Color value) {
    GLbitfield mask = 0;
    if (color) {
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl::ClearColor(value.r, value.g, value.b, value.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        gl::DepthMask(GL_TRUE);
        gl::ClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (!mask) return;
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(static_cast<GLint>(std::floor(viewport.x)), static_cast<GLint>(std::floor(viewport.y)),
                static_cast<GLsizei>(std::ceil(viewport.width)), static_cast<GLsizei>(std::ceil(viewport.height)));
    gl::Clear(mask);
}

void GpuDraw::Clear(RenderTexture& target, const Rect& viewport, bool depth, bool color, Color value) {
    GpuDevice* device = GpuDevice::Get();
    if (!device) return;
    device->BindTarget(target);
    Clear(viewport, depth, color, value);
}

void GpuDraw::DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Surface& surface, const View& view,
                       RenderTexture& target) {
    GpuDevice* device = GpuDevice::Get();
    if (!device || mesh.triangles().empty()) return;
    device->BindTarget(target);
    SetViewport(view.viewport, target);
    constexpr Program p = Program::Mesh;
    device->Use(p);
    int count = device->BindMesh(mesh);
    if (mesh.normals().empty()) gl::VertexAttrib4f(1, 0, 0, 0, 0);
    if (mesh.colors().empty()) gl::VertexAttrib4f(3, 1, 1, 1, 1);
    SetMatrix(*device, p, "uModel", localToWorld);
    SetMatrix(*device, p, "uViewProjection", view.viewProjection);
    Matrix4x4 inverse = localToWorld.inverse();
    const float normalMatrix[9] = {inverse.m[0][0], inverse.m[0][1], inverse.m[0][2], inverse.m[1][0], inverse.m[1][1],
                                   inverse.m[1][2], inverse.m[2][0], inverse.m[2][1], inverse.m[2][2]};
    // Read as columns, the rows of the inverse make its transpose: what turns normals.
    gl::UniformMatrix3fv(device->Uniform(p, "uNormalMatrix"), 1, GL_FALSE, normalMatrix);
    gl::Uniform4f(device->Uniform(p, "uTextureST"), surface.textureScale.x, surface.textureScale.y,
                  surface.textureOffset.x, surface.textureOffset.y);
    SetColor(*device, p, "uColor", surface.color);
    bool textured = surface.texture && !mesh.uv().empty();
    gl::Uniform1i(device->Uniform(p, "uHasTexture"), textured);
    gl::Uniform1i(device->Uniform(p, "uMainTex"), GpuDevice::MainUnit);
    if (textured) device->BindTexture(*surface.texture, GpuDevice::MainUnit);
    gl::Uniform1i(device->Uniform(p, "uLit"), surface.lit);
    gl::Uniform1i(device->Uniform(p, "uHasNormals"), !mesh.normals().empty());
    SetVector(*device, p, "uToLight", -view.lightDirection.normalized());
    SetVector(*device, p, "uEye", view.eye);
    SetVector(*device, p, "uForward", view.forward);
    gl::Uniform1i(device->Uniform(p, "uOrthographic"), view.orthographic);
    gl::Uniform1i(device->Uniform(p, "uProjected"), GpuDevice::ProjectedUnit);
    gl::Uniform1i(device->Uniform(p, "uHasProjection"), surface.projected != nullptr);
    if (surface.projected) {
        device->BindTexture(*surface.projected, GpuDevice::ProjectedUnit);
        SetMatrix(*device, p, "uProjection", surface.projection);
        SetColor(*device, p, "uProjectedColor", surface.projectedColor);
    }

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(surface.transparent ? GL_FALSE : GL_TRUE);
    Blending(surface.transparent);
    if (surface.twoSided) {
        gl::Disable(GL_CULL_FACE);
    } else {
        gl::Enable(GL_CULL_FACE);
        gl::CullFace(GL_BACK);
        // A mirroring transform turns the winding around; the front face stays the authored one.
        gl::FrontFace(localToWorld.determinant() < 0.0f ? GL_CCW : GL_CW);
    }
    gl::DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
}

void GpuDraw::DrawLines(const QuadVertex* vertices, int count, const View& view, RenderTexture& target) {
    GpuDevice* device = GpuDevice::Get();
    if (!device || count < 2) return;
    device->BindTarget(target);
    SetViewport(view.viewport, target);
    constexpr Program p = Program::Quad;
    device->Use(p);
    device->Stream(vertices, count);
    SetMatrix(*device, p, "uMatrix", view.viewProjection);
    gl::Uniform1i(device->Uniform(p, "uMode"), static_cast<int>(TextureMode::None));
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_CULL_FACE);
    Blending(true);
    gl::DrawArrays(GL_LINES, 0, count);
}

void GpuDraw::DrawQuads(const Quads& quads, RenderTexture& target) {
    GpuDevice* device = GpuDevice::Get();
    if (!device || quads.count < 3) return;
    device->BindTarget(target);
    SetViewport(quads.viewport, target);
    if (quads.clip.width > 0 && quads.clip.height > 0) {
        float x0 = std::max(quads.clip.xMin(), quads.viewport.xMin());
        float y0 = std::max(quads.clip.yMin(), quads.viewport.yMin());
        float x1 = std::min(quads.clip.xMax(), quads.viewport.xMax());
        float y1 = std::min(quads.clip.yMax(), quads.viewport.yMax());
        gl::Scissor(static_cast<GLint>(std::floor(x0)), static_cast<GLint>(std::floor(y0)),
                    static_cast<GLsizei>(std::max(0.0f, std::ceil(x1 - x0))),
                    static_cast<GLsizei>(std::max(0.0f, std::ceil(y1 - y0))));
    }
    constexpr Program p = Program::Quad;
    device->Use(p);
    gl::Uniform1i(device->Uniform(p, "uTexture"), GpuDevice::MainUnit);
    TextureMode mode = quads.texture ? quads.mode : TextureMode::None;
    if (mode != TextureMode::None) device->BindTexture(*quads.texture, GpuDevice::MainUnit);
    device->Stream(quads.vertices, quads.count);
    SetMatrix(*device, p, "uMatrix", quads.matrix);
    gl::Uniform1i(device->Uniform(p, "uMode"), static_cast<int>(mode));
    if (quads.depthTest) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    Blending(true);
    gl::DrawArrays(GL_TRIANGLES, 0, quads.count);
}

void GpuDraw::Blit(const Texture& source, RenderTexture& destination, const std::vector<Vector2>& offsets) {
    GpuDevice* device = GpuDevice::Get();
    if (!device) return;
    // A target cannot be read while it is drawn into: read a copy of it then.
    std::unique_ptr<RenderTexture> copy;
    const Texture* from = &source;
    if (&source == &destination) {
        copy = std::make_unique<RenderTexture>(destination.width(), destination.height(), 0, destination.format());
        copy->filterMode = destination.filterMode;
        copy->wrapMode = destination.wrapMode;
        Blit(destination, *copy, {});
        from = copy.get();
    }
    device->BindTarget(destination);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Blending(false);
    constexpr Program p = Program::Blit;
    device->Use(p);
    device->BindTexture(*from, GpuDevice::MainUnit);
    gl::Uniform1i(device->Uniform(p, "uSource"), GpuDevice::MainUnit);
    gl::Uniform2f(device->Uniform(p, "uTexel"), 1.0f / static_cast<float>(std::max(1, from->width())),
                  1.0f / static_cast<float>(std::max(1, from->height())));
    float taps[16 * 4] = {};
    int n = offsets.empty() ? 1 : static_cast<int>(std::min<size_t>(offsets.size(), 16));
    for (int i = 0; i < n && !offsets.empty(); ++i) {
        taps[i * 4] = offsets[static_cast<size_t>(i)].x;
        taps[i * 4 + 1] = offsets[static_cast<size_t>(i)].y;
    }
    gl::Uniform1i(device->Uniform(p, "uTaps"), n);
    gl::Uniform4fv(device->Uniform(p, "uOffsets"), 16, taps);
    device->BindNoVertices();
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
