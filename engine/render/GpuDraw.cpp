/*
 * Turns meshes, lines, triangle batches and full-target copies into GL calls on a RenderTexture.
 * Each draw gets the device, returns quietly when there is none, binds the target, picks a
 * built-in program or the project's own shader code, sets uniforms and textures, and then sets the
 * depth, culling and blend state it needs. GL state carries over from one call to the next, so a
 * draw has to set what it depends on and cannot assume defaults. BindCode is the shared path that
 * fills the uniforms of custom code from overrides, materials and global values.
 */
#include "engine/render/GpuDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialOverrides.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using Program = GpuDevice::Program;

// GL_TRUE makes GL transpose on upload, as it stores matrices by columns while Matrix4x4 keeps
// rows; the sixteen floats must lie next to each other.
void SetMatrixAt(int location, const Matrix4x4& m) {
    // Rows first: m[row][column].
    gl::UniformMatrix4fv(location, 1, GL_TRUE, &m.m[0][0]);
}

void SetMatrix(GpuDevice& device, Program program, const char* name, const Matrix4x4& m) {
    SetMatrixAt(device.Uniform(program, name), m);
}

void SetColor(GpuDevice& device, Program program, const char* name, Color c) {
    gl::Uniform4f(device.Uniform(program, name), c.r, c.g, c.b, c.a);
}

void SetVector(GpuDevice& device, Program program, const char* name, Vector3 v) {
    gl::Uniform3f(device.Uniform(program, name), v.x, v.y, v.z);
}

/// The viewport (and a scissor that keeps clears and draws inside it), in whole pixels of the target.
void SetViewport(const Rect& viewport, const RenderTexture& target) {
    // The scissor rounds outwards and is clamped to the target: an x range of 10.4 to 20.2 gives
    // pixels 10 to 21, a width of 11.
    int x0 = std::clamp(static_cast<int>(std::floor(viewport.xMin())), 0, target.width());
    int y0 = std::clamp(static_cast<int>(std::floor(viewport.yMin())), 0, target.height());
    int x1 = std::clamp(static_cast<int>(std::ceil(viewport.xMax())), 0, target.width());
    int y1 = std::clamp(static_cast<int>(std::ceil(viewport.yMax())), 0, target.height());
    // The viewport itself is not clamped. One that hangs over the edge keeps its full size, so the
    // picture is cut by the scissor instead of being squeezed.
    gl::Viewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                 static_cast<GLsizei>(std::lround(viewport.width)), static_cast<GLsizei>(std::lround(viewport.height)));
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

enum class Blend { None, Alpha, Additive };

// With a source alpha of 0.25, Alpha gives a quarter of the new colour plus three quarters of the
// old, while Additive adds that quarter to the whole old colour.
void Blending(Blend blend) {
    if (blend == Blend::None) {
        gl::Disable(GL_BLEND);
        return;
    }
    gl::Enable(GL_BLEND);
    // The target keeps its own alpha: what is drawn over it shows through it, as a display composes.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, blend == Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

void Blending(bool on) { Blending(on ? Blend::Alpha : Blend::None); }

// Additive is tested first, so it wins over a material that is also marked transparent.
Blend BlendOf(const MaterialCode& code) {
    if (code.code->additive) return Blend::Additive;
    return code.transparent ? Blend::Alpha : Blend::None;
}

/// The texture a code program reads as `name`: the blit's source for "_MainTex", else the material's, else the
/// global one; null when none.
const Texture* TextureFor(const std::string& name, const MaterialCode& code, const Texture* source) {
    // Mesh and quad draws pass no source, so the material's main texture takes the blit source's
    // place. Either one is used only for "_MainTex"; other names go on to the material and then to
    // the global textures.
    if (!source) source = code.mainTexture;
    if (source && name == "_MainTex") return source;
    if (code.material)
        if (const Texture* t = code.material->FindTexture(name)) return t;
    return Shader::FindGlobalTexture(name);
}

/// Sets every value the program reads by name, and the renderer's own ones.
void BindCode(GpuDevice& device, const GpuDevice::CodeProgram& program, const MaterialCode& code,
              const Texture* source, const RenderTexture& target, const GpuDraw::View* view) {
    using Kind = GpuDevice::CodeProgram::Binding::Kind;
    const Material* m = code.material;
    // Overrides belong to the single draw and so come before the material; only floats and colours
    // consult them.
    const MaterialOverrides* o = code.overrides;
    for (const auto& b : program.bindings) {
        switch (b.kind) {
            case Kind::Float: {
                float v = 0.0f;
                // The first place that knows the name wins: overrides, material, then globals. If
                // none does, the name is taken as a keyword, giving 1 when it is enabled on the
                // material or globally and 0 otherwise, so shader code can read a keyword as a
                // float.
                if (!(o && o->FindFloat(b.name, v)) && !(m && m->FindFloat(b.name, v)) &&
                    !Shader::FindGlobalFloat(b.name, v))
                    v = (m && m->IsKeywordEnabled(b.name)) || Shader::IsKeywordEnabled(b.name) ? 1.0f : 0.0f;
                gl::Uniform1f(b.location, v);
                break;
            }
            case Kind::Vector: {
                Vector4 v;
                Color c;
                // Colours are looked for before vectors, since both reach the shader as a vec4.
                // The empty branch is intended: FindVector has already filled `v`. An unset
                // "_Color" becomes white, so that multiplying by it changes nothing.
                if (o && o->FindColor(b.name, c)) v = static_cast<Vector4>(c);
                else if (m && m->FindColor(b.name, c)) v = static_cast<Vector4>(c);
                else if (m && m->FindVector(b.name, v)) {
                } else if (b.name == "_Color") v = Vector4(1, 1, 1, 1);
                else v = Shader::GetGlobalVector(b.name);
                gl::Uniform4f(b.location, v.x, v.y, v.z, v.w);
                break;
            }
            case Kind::Matrix: {
                Matrix4x4 v;
                if (!(m && m->FindMatrix(b.name, v))) v = Shader::GetGlobalMatrix(b.name);
                SetMatrixAt(b.location, v);
                break;
            }
            case Kind::Texture:
                // A texture found nowhere reads as white, so code that multiplies by it still
                // shows its colour. Binding something also keeps the unit from showing what an
                // earlier draw left there.
                if (const Texture* t = TextureFor(b.name, code, source)) device.BindTexture(*t, b.unit);
                else device.BindWhite(b.unit);
                break;
            case Kind::TextureST: {
                // Scale in xy and offset in zw, the order the shader uses to transform its uvs;
                // without a material the scale stays 1.
                Vector2 scale(1, 1), offset;
                if (m) {
                    scale = m->GetTextureScale(b.name);
                    offset = m->GetTextureOffset(b.name);
                }
                gl::Uniform4f(b.location, scale.x, scale.y, offset.x, offset.y);
                break;
            }
            case Kind::TexelSize: {
                // Must resolve the texture exactly as the Texture case does, or the size would
                // describe another image. A 256 x 128 texture gives (0.00390625, 0.0078125, 256,
                // 128).
                const Texture* t = TextureFor(b.name, code, source);
                if (t && t->width() > 0 && t->height() > 0)
                    gl::Uniform4f(b.location, 1.0f / static_cast<float>(t->width()),
                                  1.0f / static_cast<float>(t->height()), static_cast<float>(t->width()),
                                  static_cast<float>(t->height()));
                else
                    gl::Uniform4f(b.location, 0, 0, 0, 0);
                break;
            }
        }
    }
    // At least 1, so that the reciprocals below never divide by zero.
    float w = static_cast<float>(std::max(1, target.width())), h = static_cast<float>(std::max(1, target.height()));
    // Locations of -1 mark uniforms the program does not have; testing them saves work that GL
    // would ignore anyway.
    if (program.screen >= 0) gl::Uniform4f(program.screen, w, h, 1.0f / w, 1.0f / h);
    if (program.time >= 0) gl::Uniform1f(program.time, Time::time());
    if (program.receiveShadows >= 0) gl::Uniform1f(program.receiveShadows, code.receiveShadows ? 1.0f : 0.0f);
    // Blits pass no view, so the camera and light uniforms are left untouched for them.
    if (view) {
        if (program.viewProjection >= 0) SetMatrixAt(program.viewProjection, view->viewProjection);
        // The view stores the direction the light travels in, while the shader wants the one from
        // the surface to the light, hence the minus sign.
        Vector3 toLight = -view->lightDirection.normalized();
        if (program.toLight >= 0) gl::Uniform3f(program.toLight, toLight.x, toLight.y, toLight.z);
        if (program.eye >= 0) gl::Uniform3f(program.eye, view->eye.x, view->eye.y, view->eye.z);
    }
}

/// The normal matrix of `localToWorld` into the uniform at `location`.
void SetNormalMatrix(int location, const Matrix4x4& localToWorld) {
    // Skips the matrix inverse when the program does not use normals.
    if (location < 0) return;
    // A stretch by 2 along x has 0.5 in its inverse, so normals shrink along x and stay at right
    // angles to the stretched surface. Plain rotations come out unchanged.
    Matrix4x4 inverse = localToWorld.inverse();
    const float normalMatrix[9] = {inverse.m[0][0], inverse.m[0][1], inverse.m[0][2], inverse.m[1][0], inverse.m[1][1],
                                   inverse.m[1][2], inverse.m[2][0], inverse.m[2][1], inverse.m[2][2]};
    // Read as columns, the rows of the inverse make its transpose: what turns normals.
    gl::UniformMatrix3fv(location, 1, GL_FALSE, normalMatrix);
}

// Front faces are clockwise. A scale of (-1, 1, 1) has determinant -1 and reverses the winding on
// screen, so the test switches to counter-clockwise; without that a mirrored mesh would show its
// inside. Both settings are written each time, as the previous draw may have left the other.
void Culling(bool twoSided, const Matrix4x4& localToWorld) {
    if (twoSided) {
        gl::Disable(GL_CULL_FACE);
        return;
    }
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    // A mirroring transform turns the winding around; the front face stays the authored one.
    gl::FrontFace(localToWorld.determinant() < 0.0f ? GL_CCW : GL_CW);
}

}  // namespace

// Clears the framebuffer that is bound now, limited to `viewport` by the scissor. It leaves the
// scissor test on, so code that wants the whole target has to turn it off, as Blit does.
void GpuDraw::Clear(const Rect& viewport, bool depth, bool color, Color value) {
    GLbitfield mask = 0;
    if (color) {
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl::ClearColor(value.r, value.g, value.b, value.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear obeys the depth mask, and transparent meshes and quads leave it off; without
        // this line a depth clear after them would do nothing.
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
    // The overload below works on whatever is bound, so the target has to be bound first; this
    // also marks it as drawn.
    device->BindTarget(target);
    Clear(viewport, depth, color, value);
}

// Draws `count` indices from `first`, so one mesh can be drawn in parts with different surfaces; a
// negative count means up to the end. Custom shader code replaces the built-in program and its
// uniforms, while the geometry, depth and culling steps after it are common to both.
void GpuDraw::DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Surface& surface, const View& view,
                       RenderTexture& target, int first, int count) {
    GpuDevice* device = GpuDevice::Get();
    if (!device || mesh.triangles().empty()) return;
    device->BindTarget(target);
    // Has to follow BindTarget, which resets the viewport to the whole target.
    SetViewport(view.viewport, target);
    bool transparent = surface.transparent;
    if (surface.code.code) {
        const GpuDevice::CodeProgram& program = device->Use(*surface.code.code, false);
        // Code that failed to build draws nothing; the error was logged when it was built.
        if (!program.id) return;
        BindCode(*device, program, surface.code, nullptr, target, &view);
        if (program.model >= 0) SetMatrixAt(program.model, localToWorld);
        SetNormalMatrix(program.normalMatrix, localToWorld);
        // Decides about depth writes further down. Additive code counts as transparent even when
        // the material does not say so.
        transparent = surface.code.transparent || surface.code.code->additive;
        Blending(BlendOf(surface.code));
    } else {
        constexpr Program p = Program::Mesh;
        device->Use(p);
        SetMatrix(*device, p, "uModel", localToWorld);
        SetMatrix(*device, p, "uViewProjection", view.viewProjection);
        SetNormalMatrix(device->Uniform(p, "uNormalMatrix"), localToWorld);
        gl::Uniform4f(device->Uniform(p, "uTextureST"), surface.textureScale.x, surface.textureScale.y,
                      surface.textureOffset.x, surface.textureOffset.y);
        SetColor(*device, p, "uColor", surface.color);
        // A texture needs uvs; without them every point would sample the same texel, so the
        // surface falls back to its plain colour.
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
        // The projected texture has its own unit, so it can be read together with the main one.
        if (surface.projected) {
            device->BindTexture(*surface.projected, GpuDevice::ProjectedUnit);
            SetMatrix(*device, p, "uProjection", surface.projection);
            SetColor(*device, p, "uProjectedColor", surface.projectedColor);
        }
        Blending(transparent);
    }
    int uploaded = device->BindMesh(mesh);
    // Ranges are clipped to what was uploaded. With 300 indices and first = 30, a count of -1 or
    // of 500 both give 270, and first = 400 leaves nothing to draw.
    first = std::clamp(first, 0, uploaded);
    count = count < 0 ? uploaded - first : std::min(count, uploaded - first);
    if (count <= 0) return;
    // These constants are context state, not part of the vertex array, so another draw may have
    // changed them. A mesh without normals reads zero, and one without colours reads white, which
    // leaves the surface colour as it is.
    if (mesh.normals().empty()) gl::VertexAttrib4f(1, 0, 0, 0, 0);
    if (mesh.colors().empty()) gl::VertexAttrib4f(3, 1, 1, 1, 1);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Transparent surfaces are hidden by nearer solid ones but write no depth, so they do not hide
    // what is drawn behind them later.
    gl::DepthMask(transparent ? GL_FALSE : GL_TRUE);
    Culling(surface.twoSided, localToWorld);
    // With a bound index buffer the last argument is a byte offset, not a pointer: first = 30
    // becomes 120.
    gl::DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(unsigned)));
}

// Each pair of vertices makes one line, already in world space, hence the identity model matrix;
// GL drops an odd last vertex.
void GpuDraw::DrawLines(const QuadVertex* vertices, int count, const View& view, RenderTexture& target) {
    GpuDevice* device = GpuDevice::Get();
    if (!device || count < 2) return;
    device->BindTarget(target);
    SetViewport(view.viewport, target);
    constexpr Program p = Program::Quad;
    device->Use(p);
    device->Stream(vertices, count);
    SetMatrix(*device, p, "uModel", Matrix4x4::identity);
    SetMatrix(*device, p, "uViewProjection", view.viewProjection);
    gl::Uniform1i(device->Uniform(p, "uMode"), static_cast<int>(TextureMode::None));
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Lines are blended and yet write depth, unlike quads and transparent meshes.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_CULL_FACE);
    Blending(true);
    gl::DrawArrays(GL_LINES, 0, count);
}

// `count` is in vertices and three make a triangle, so a quad takes six. The scissor, texture mode
// and depth test come from the batch; depth is never written and no face is culled, so mirrored or
// flipped quads still show.
void GpuDraw::DrawQuads(const Quads& quads, RenderTexture& target) {
    GpuDevice* device = GpuDevice::Get();
    if (!device || quads.count < 3) return;
    device->BindTarget(target);
    SetViewport(quads.viewport, target);
    // A clip without area means no clipping, and the scissor from SetViewport stays. Otherwise the
    // overlap of clip and viewport replaces it.
    if (quads.clip.width > 0 && quads.clip.height > 0) {
        float x0 = std::max(quads.clip.xMin(), quads.viewport.xMin());
        float y0 = std::max(quads.clip.yMin(), quads.viewport.yMin());
        float x1 = std::min(quads.clip.xMax(), quads.viewport.xMax());
        float y1 = std::min(quads.clip.yMax(), quads.viewport.yMax());
        // Where clip and viewport do not meet, the difference is negative: a clip ending at 50 and
        // a viewport starting at 60 give -10, raised to 0. GL rejects a negative size and would
        // keep the old scissor.
        gl::Scissor(static_cast<GLint>(std::floor(x0)), static_cast<GLint>(std::floor(y0)),
                    static_cast<GLsizei>(std::max(0.0f, std::ceil(x1 - x0))),
                    static_cast<GLsizei>(std::max(0.0f, std::ceil(y1 - y0))));
    }
    Blend blend = quads.additive ? Blend::Additive : Blend::Alpha;
    if (quads.code.code) {
        const GpuDevice::CodeProgram& program = device->Use(*quads.code.code, false);
        if (!program.id) return;
        // Only the matrix is known for a batch, so the light and eye of this View keep their
        // default values.
        View view;
        view.viewProjection = quads.matrix;
        BindCode(*device, program, quads.code, nullptr, target, &view);
        if (program.model >= 0) SetMatrixAt(program.model, Matrix4x4::identity);
        SetNormalMatrix(program.normalMatrix, Matrix4x4::identity);
        // Additive blending can be asked for by the batch or by the code; either one is enough.
        if (quads.code.code->additive) blend = Blend::Additive;
    } else {
        constexpr Program p = Program::Quad;
        device->Use(p);
        gl::Uniform1i(device->Uniform(p, "uTexture"), GpuDevice::MainUnit);
        // Without a texture the mode is forced to None, which also guards the dereference on the
        // next line.
        TextureMode mode = quads.texture ? quads.mode : TextureMode::None;
        if (mode != TextureMode::None) device->BindTexture(*quads.texture, GpuDevice::MainUnit);
        SetMatrix(*device, p, "uModel", Matrix4x4::identity);
        SetMatrix(*device, p, "uViewProjection", quads.matrix);
        gl::Uniform1i(device->Uniform(p, "uMode"), static_cast<int>(mode));
    }
    // Binds the streaming vertex array as well, so it has to come before the draw call, and no
    // other array may be bound in between.
    device->Stream(quads.vertices, quads.count);
    // The streamed vertices carry no normals, so a code program that reads attribute 1 gets zero
    // instead of a value left by an earlier draw.
    gl::VertexAttrib4f(1, 0, 0, 0, 0);
    if (quads.depthTest) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    Blending(blend);
    gl::DrawArrays(GL_TRIANGLES, 0, quads.count);
}

// Fills the whole destination from `source`, either with the built-in program, which takes up to
// 16 sample offsets, or with the project's code. `offsets` may be null only when `offsetCount` is
// 0 or less.
void GpuDraw::Blit(const Texture& source, RenderTexture& destination, const Vector2* offsets, int offsetCount,
                   const MaterialCode& code) {
    GpuDevice* device = GpuDevice::Get();
    if (!device) return;
    // A target cannot be read while it is drawn into: read a copy of it then, kept for the next such blit.
    const Texture* from = &source;
    if (&source == &destination) {
        static RenderTexture* scratch = nullptr;
        // The copy is reused while size and format match. It is replaced otherwise, so two targets
        // of different sizes blitted onto themselves in turn recreate it each time.
        if (!scratch || scratch->width() != destination.width() || scratch->height() != destination.height() ||
            scratch->format() != destination.format()) {
            delete scratch;
            scratch = new RenderTexture(destination.width(), destination.height(), 0, destination.format());
            scratch->name = "<blit copy>";
        }
        // Copied each time, since the modes may have changed and decide what samples between
        // texels and past the edges return.
        scratch->filterMode = destination.filterMode;
        scratch->wrapMode = destination.wrapMode;
        // Goes one level deep only, because the scratch target is never its own source. The modes
        // must match before the real blit reads from it.
        Blit(destination, *scratch, nullptr, 0);
        from = scratch;
    }
    // Comes after the copy, which leaves the scratch target bound.
    device->BindTarget(destination);
    // A blit covers the whole target, so the scissor left by a camera or a clear must not cut it.
    // With the depth test off, GL writes no depth either.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Each offset takes a vec4 with only x and y used, and unused entries stay zero. Offsets past
    // the sixteenth are dropped.
    float taps[16 * 4] = {};
    int n = std::clamp(offsetCount, 0, 16);
    for (int i = 0; i < n; ++i) {
        taps[i * 4] = offsets[i].x;
        taps[i * 4 + 1] = offsets[i].y;
    }
    if (code.code) {
        const GpuDevice::CodeProgram& program = device->Use(*code.code, true);
        if (!program.id) return;
        BindCode(*device, program, code, from, destination, nullptr);
        if (program.taps >= 0) gl::Uniform1i(program.taps, n);
        if (program.offsets >= 0) gl::Uniform4fv(program.offsets, 16, taps);
        // Transparency of the material is not considered here: unless the code is additive, its
        // output replaces the destination, alpha included.
        Blending(code.code->additive ? Blend::Additive : Blend::None);
    } else {
        constexpr Program p = Program::Blit;
        device->Use(p);
        device->BindTexture(*from, GpuDevice::MainUnit);
        gl::Uniform1i(device->Uniform(p, "uSource"), GpuDevice::MainUnit);
        gl::Uniform2f(device->Uniform(p, "uTexel"), 1.0f / static_cast<float>(std::max(1, from->width())),
                      1.0f / static_cast<float>(std::max(1, from->height())));
        // The built-in program gets at least one tap; with no offsets given that is the zero
        // offset, which makes a plain copy. Custom code receives the true number, which may be 0.
        gl::Uniform1i(device->Uniform(p, "uTaps"), std::max(1, n));
        gl::Uniform4fv(device->Uniform(p, "uOffsets"), 16, taps);
        Blending(Blend::None);
    }
    // The blit vertex stage reads no attributes and makes its three vertices itself, but a core
    // profile still needs a vertex array bound.
    device->BindNoVertices();
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
