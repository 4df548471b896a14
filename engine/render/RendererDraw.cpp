/*
 * Turns renderers, particle systems, lens flares and debug lines into GpuDraw calls for one camera
 * and one target. Draw handles a single pass, opaque or transparent: it picks the materials that
 * belong to the pass, describes each with SurfaceOf, then sends a mesh or builds triangles on the
 * CPU. Those triangles are made in world space and go through DrawTriangles. The builders share
 * static scratch lists, so one draw must be finished before the next one fills them. WorldBounds
 * and InView give the box test that Project uses to find a projector reaching a renderer.
 */
#include "engine/render/RendererDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/math/Maths.h"
#include "engine/render/LensFlare.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlayRoot.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// Decides whether a material is drawn at all under the camera's replacement shader. With no
// replacement or no tag everything is drawn; otherwise the material's shader must carry the same
// non-empty value for the tag as the replacement does, and a missing material is left out.
bool Replaced(const Camera& camera, const Material* material) {
    const auto& replacement = camera.replacementShader();
    if (!replacement || camera.replacementTag().empty()) return true;
    if (!material) return false;
    std::string wanted = replacement->GetTag(camera.replacementTag());
    return !wanted.empty() && Shader::Find(material->shader)->GetTag(camera.replacementTag()) == wanted;
}

/// Shaders whose names say they ignore the scene's light.
bool IsUnlit(const std::string& shader) {
    // The match is case sensitive and may fall anywhere in the name: "Custom/LaserBeam" counts as
    // unlit, "ui/Panel" does not.
    for (const char* word : {"Unlit", "UI", "Sprites", "Particles", "Laser", "GUI"})
        if (shader.find(word) != std::string::npos) return true;
    return false;
}

/// The code a material draws with as `camera` sees it: the camera's replacement shader's, or the material's own;
/// null for the built-in look.
const ShaderCode* CodeOf(const Camera& camera, const Material& m) {
    // A replacement shader without code in the library falls through to the material's own shader.
    if (const auto& replacement = camera.replacementShader())
        if (const ShaderCode* code = ShaderLibrary::Find(replacement->name)) return code;
    return ShaderLibrary::Find(m.shader);
}

/// The first enabled projector whose volume reaches `r` and does not leave its layer out, onto the surface.
void Project(Renderer& r, GpuDraw::Surface& s) {
    for (auto* entry : Registry<Projector>::all()) {
        Projector* p = entry->self();
        // A set bit in ignoreLayers leaves that layer out: layer 8 is tested against 1 << 8 = 256.
        // The & 31 keeps the shift within the 32 bits of an int.
        if (!p->material || !p->isActiveAndEnabled() || (p->ignoreLayers & (1 << (r.sceneObject()->layer() & 31))))
            continue;
        const Texture* picture = p->material->FindTexture("_ShadowTex");
        if (!picture) picture = p->material->FindTexture("_MainTex");
        if (!picture) continue;
        Matrix4x4 projection = p->projectionMatrix() * p->worldToProjectorMatrix();
        // The camera's culling test works here with the projector's matrix in place of the view's:
        // a renderer wholly outside the projector's volume is passed over.
        if (!RendererDraw::InView(RendererDraw::WorldBounds(r), projection)) continue;
        s.projected = picture;
        s.projection = projection;
        if (!p->material->FindColor("_Color", s.projectedColor)) s.projectedColor = Color::white;
        // Only one projector lands on a surface, so the order in the registry decides between
        // overlapping ones.
        return;
    }
}

// The surface points at the material and at the renderer's property block rather than copying
// them, so it is to be used while both are alive and unchanged.
GpuDraw::Surface SurfaceOf(Renderer& r, const Material* m, const Camera& camera) {
    GpuDraw::Surface s;
    if (!m) {
        // What a device shows for a mesh without its material; lines and trails show their own colours.
        if (!dynamic_cast<LineRenderer*>(&r) && !dynamic_cast<TrailRenderer*>(&r)) s.color = Color::magenta;
        return s;
    }
    s.code.code = CodeOf(camera, *m);
    s.code.material = m;
    s.code.overrides = &r.propertyBlock();
    // Draw splits its passes at the same value, so the two must agree: queue 2499 is opaque, 2500
    // is transparent.
    s.code.transparent = m->renderQueue >= 2500;
    s.code.receiveShadows = r.receiveShadows;
    if (!m->FindColor("_Color", s.color)) s.color = Color::white;
    // Read after the material's colour so that the renderer's own override wins.
    r.propertyBlock().FindColor("_Color", s.color);
    if (const Texture* texture = m->FindTexture("_MainTex")) {
        s.texture = texture;
        s.textureScale = m->GetTextureScale("_MainTex");
        s.textureOffset = m->GetTextureOffset("_MainTex");
    }
    s.transparent = m->renderQueue >= 2500;
    s.lit = !IsUnlit(m->shader);
    // Projected pictures belong to the built-in look; a material with shader code skips the
    // search.
    if (!s.code.code) Project(r, s);
    return s;
}

QuadVertex Vertex(Vector3 p, Color c, float u = 0.0f, float v = 0.0f) {
    return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
}

/// Vertices made for one draw, their room kept from draw to draw.
std::vector<QuadVertex>& Vertices() {
    // There is one list for all callers, and each call empties it. Fill it and draw it before
    // anything else asks for it.
    static std::vector<QuadVertex> vertices;
    vertices.clear();
    return vertices;
}

/// World points made for one draw, their room kept.
std::vector<Vector3>& Points() {
    // Kept apart from Vertices() because DrawRibbon reads these points while it fills the vertex
    // list.
    static std::vector<Vector3> points;
    points.clear();
    return points;
}

/// Triangles of `vertices` in the surface's look: its code, or its texture and colour over the vertex colours.
void DrawTriangles(const std::vector<QuadVertex>& vertices, const GpuDraw::Surface& surface, const GpuDraw::View& view,
                   RenderTexture& target, bool additive = false) {
    // The vertices are already in world space, so the view projection is the whole matrix. The
    // surface's colour is not read here: callers multiply it into the vertex colours beforehand.
    GpuDraw::Quads quads;
    quads.vertices = vertices.data();
    quads.count = static_cast<int>(vertices.size());
    quads.matrix = view.viewProjection;
    quads.depthTest = true;
    quads.viewport = view.viewport;
    quads.code = surface.code;
    quads.texture = surface.texture;
    quads.mode = surface.texture ? GpuDraw::TextureMode::Picture : GpuDraw::TextureMode::None;
    quads.additive = additive;
    GpuDraw::DrawQuads(quads, target);
}

/// A ribbon through the world points, facing the eye, its width and colour running from the first point to the
/// last; texture u runs along it, v across it.
void DrawRibbon(const std::vector<Vector3>& points, float startWidth, float endWidth, Color startColor,
                Color endColor, const GpuDraw::Surface& surface, const GpuDraw::View& view, RenderTexture& target) {
    if (points.size() < 2) return;
    // With shader code the material travels along in surface.code, so its colour is kept out of
    // the vertices; the built-in look needs it mixed in here.
    Color tint = surface.code.code ? Color::white : surface.color;
    GpuDraw::Surface look = surface;
    look.texture = nullptr;  // a line's texture is its material's business (code), not the built-in look's
    std::vector<QuadVertex>& vertices = Vertices();
    // At least 1 after the size check above, so the divisions below are defined.
    float last = static_cast<float>(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 a = points[i], b = points[i + 1];
        // An orthographic view looks along one direction everywhere; in perspective the direction
        // runs from the middle of the segment to the eye.
        Vector3 toEye = view.orthographic ? -view.forward : view.eye - (a + b) * 0.5f;
        // At right angles to both the segment and the direction to the eye, which is what turns
        // the ribbon's flat side to the viewer.
        Vector3 side = Vector3::Cross(b - a, toEye).normalized();
        float ta = static_cast<float>(i) / last, tb = static_cast<float>(i + 1) / last;
        // Half the width goes to each side of the point. With widths 1 to 3 over three points, the
        // middle one has ta = 0.5, a width of 2 and an offset of 1.
        Vector3 wa = side * (0.5f * (startWidth + (endWidth - startWidth) * ta));
        Vector3 wb = side * (0.5f * (startWidth + (endWidth - startWidth) * tb));
        Color ca = Color::LerpUnclamped(startColor, endColor, ta) * tint;
        Color cb = Color::LerpUnclamped(startColor, endColor, tb) * tint;
        QuadVertex q[4] = {Vertex(a - wa, ca, ta, 0), Vertex(a + wa, ca, ta, 1), Vertex(b + wb, cb, tb, 1),
                           Vertex(b - wb, cb, tb, 0)};
        // Two triangles per segment, six vertices, so four points give 18. Each segment has its
        // own side vector, and neighbours share no corners at a bend.
        for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back(q[k]);
    }
    DrawTriangles(vertices, look, view, target);
}

void DrawLine(const LineRenderer& line, const GpuDraw::Surface& surface, const GpuDraw::View& view,
              RenderTexture& target) {
    // Only the points go through the matrix; the widths are applied later in world units, so the
    // object's scale does not thicken the line.
    Matrix4x4 m = line.useWorldSpace ? Matrix4x4::identity : line.transform()->localToWorldMatrix();
    std::vector<Vector3>& points = Points();
    for (const Vector3& p : line.positions()) points.push_back(m.MultiplyPoint3x4(p));
    DrawRibbon(points, line.startWidth, line.endWidth, line.startColor, line.endColor, surface, view, target);
}

/// From the object back to the oldest place.
void DrawTrail(const TrailRenderer& trail, const GpuDraw::Surface& surface, const GpuDraw::View& view,
               RenderTexture& target) {
    std::vector<Vector3>& points = Points();
    // The object's present place comes first, so the start width and colour sit at the object and
    // the end ones at the oldest point. Repeated places are skipped, since a segment of no length
    // has no direction to build a side from.
    points.push_back(trail.transform()->position());
    for (auto it = trail.points().rbegin(); it != trail.points().rend(); ++it)
        if (*it != points.back()) points.push_back(*it);
    DrawRibbon(points, trail.startWidth, trail.endWidth, trail.startColor, trail.endColor, surface, view, target);
}

/// The corners of a sprite renderer's picture in world space: its size in units about the object's place, in the
/// object's x-y plane (bottom-left, bottom-right, top-right, top-left).
std::array<Vector3, 4> SpriteCorners(const SpriteRenderer& r) {
    // Half the size in world units: 64 x 32 at 32 pixels per unit gives 1 x 0.5. The lower limit
    // keeps a zero pixelsPerUnit from dividing by zero.
    Vector2 half = r.sprite->size * (0.5f / std::max(1e-6f, r.sprite->pixelsPerUnit));
    Matrix4x4 m = r.transform()->localToWorldMatrix();
    return {m.MultiplyPoint3x4(Vector3(-half.x, -half.y, 0)), m.MultiplyPoint3x4(Vector3(half.x, -half.y, 0)),
            m.MultiplyPoint3x4(Vector3(half.x, half.y, 0)), m.MultiplyPoint3x4(Vector3(-half.x, half.y, 0))};
}

// The surface is taken by value because the sprite's own texture replaces the material's, both for
// the built-in look and for shader code.
void DrawSprite(const SpriteRenderer& r, GpuDraw::Surface surface, const GpuDraw::View& view, RenderTexture& target) {
    if (!r.sprite) return;
    std::array<Vector3, 4> p = SpriteCorners(r);
    const Rect& uv = r.sprite->textureRect;
    Color c = r.color * (surface.code.code ? Color::white : surface.color);
    surface.texture = r.sprite->texture.get();
    surface.code.mainTexture = surface.texture;
    std::vector<QuadVertex>& vertices = Vertices();
    QuadVertex q[4] = {Vertex(p[0], c, uv.xMin(), uv.yMin()), Vertex(p[1], c, uv.xMax(), uv.yMin()),
                       Vertex(p[2], c, uv.xMax(), uv.yMax()), Vertex(p[3], c, uv.xMin(), uv.yMax())};
    for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back(q[k]);
    DrawTriangles(vertices, surface, view, target);
}

/// The built-in picture of particles and flares: a white disc whose alpha falls off from its middle.
const Texture2D& SoftDot() {
    static const Texture2D* dot = [] {
        constexpr int kSize = 32;
        auto* t = new Texture2D(kSize, kSize, TextureFormat::RGBA32, false);  // kept for the whole run
        t->name = "<soft dot>";
        t->wrapMode = TextureWrapMode::Clamp;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Pixel centres are mapped to the range -1 to 1: x = 0 gives -0.96875 and x = 31
                // gives 0.96875, so the dot is symmetric.
                float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                // Falls from 1 in the middle to 0 at the circle's edge, and the clamp keeps the
                // corners at 0. It is squared below for a softer rim: halfway out, 0.5 becomes
                // 0.25.
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                t->SetPixel(x, y, Color(1, 1, 1, a * a));
            }
        t->Apply();
        return t;
    }();
    return *dot;
}

/// Four corners of a square of half side `radius` about `centre`, facing the camera.
void Billboard(std::vector<QuadVertex>& vertices, Vector3 centre, Vector3 right, Vector3 up, float radius, Color c) {
    Vector3 r = right * radius, u = up * radius;
    QuadVertex q[4] = {Vertex(centre - r - u, c, 0, 0), Vertex(centre + r - u, c, 1, 0), Vertex(centre + r + u, c, 1, 1),
                       Vertex(centre - r + u, c, 0, 1)};
    for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back(q[k]);
}

bool OnCameraLayer(const Camera& camera, const SceneObject& go) {
    return (camera.cullingMask & (1 << (go.layer() & 31))) != 0;
}

}  // namespace

// Materials are sorted into passes one by one, so a renderer with both opaque and transparent
// materials draws part of itself in each pass.
void RendererDraw::Draw(Renderer& r, const Camera& camera, const GpuDraw::View& view, RenderTexture& target,
                        bool transparent) {
    // Sprites are handled before the material loop because they belong to the transparent pass
    // whatever their render queue, and need no material.
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&r)) {
        // Sprites blend over what is there; those on a canvas are the canvas's.
        if (!transparent || OverlayRoot::Under(*r.sceneObject())) return;
        const Material* m = r.sharedMaterial().get();
        if (!Replaced(camera, m)) return;
        // SurfaceOf would give a missing material the magenta look; a sprite without one keeps the
        // plain surface and shows its own colours.
        GpuDraw::Surface surface = m ? SurfaceOf(r, m, camera) : GpuDraw::Surface{};
        surface.code.transparent = true;
        DrawSprite(*sprite, surface, view, target);
        return;
    }
    const auto& materials = r.sharedMaterials();
    for (size_t i = 0; i < materials.size(); ++i) {
        const Material* m = materials[i].get();
        // A missing material counts as opaque.
        if ((m && m->renderQueue >= 2500) != transparent || !Replaced(camera, m)) continue;
        // When the replacement shader's code draws shadows, a renderer that casts none drops out
        // completely. It returns rather than continues because the switch covers all its
        // materials.
        if (!r.castShadows && camera.replacementShader())
            if (const ShaderCode* code = ShaderLibrary::Find(camera.replacementShader()->name); code && code->drawsShadows)
                return;
        GpuDraw::Surface surface = SurfaceOf(r, m, camera);
        if (auto* line = dynamic_cast<LineRenderer*>(&r)) {
            // A line has no submeshes, so only the first material draws it; drawing per material
            // would lay the same ribbon down again.
            if (i == 0) DrawLine(*line, surface, view, target);
            continue;
        }
        if (auto* trail = dynamic_cast<TrailRenderer*>(&r)) {
            if (i == 0) DrawTrail(*trail, surface, view, target);
            continue;
        }
        const Mesh* mesh = nullptr;
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r)) mesh = skinned->BakedMesh();
        else if (dynamic_cast<MeshRenderer*>(&r))
            if (auto* filter = r.GetComponent<MeshFilter>()) mesh = filter->sharedMesh().get();
        if (!mesh) return;
        // Materials beyond the last submesh draw that submesh again: three materials on two
        // submeshes draw 0, 1 and 1.
        int submesh = std::min(static_cast<int>(i), mesh->subMeshCount() - 1);
        GpuDraw::DrawMesh(*mesh, r.transform()->localToWorldMatrix(), surface, view, target, mesh->SubMeshStart(submesh),
                          mesh->SubMeshLength(submesh));
    }
}

void RendererDraw::DrawParticles(const Camera& camera, const GpuDraw::View& view, RenderTexture& target) {
    // All particles share the camera's axes, so their squares are parallel to the view plane
    // rather than turned to the eye one by one.
    Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    for (auto* entry : Registry<ParticleSystem>::all()) {
        ParticleSystem* ps = entry->self();
        if (ps->particles().empty() || !ps->sceneObject()->activeInHierarchy() || !OnCameraLayer(camera, *ps->sceneObject()))
            continue;
        std::vector<QuadVertex>& vertices = Vertices();
        float life = std::max(1e-6f, ps->startLifetime);
        for (const ParticleSystem::Particle& p : ps->particles()) {
            Color c = p.color;
            // Fades in step with age: with a lifetime of 4, a particle of age 1 keeps 0.75 of its
            // alpha. The lower limit on life avoids dividing by zero.
            c.a *= 1.0f - p.age / life;
            Billboard(vertices, p.position, right, up, p.size * 0.5f, c);
        }
        GpuDraw::Surface surface;
        const Material* m = ps->material.get();
        if (m) {
            surface.code.code = CodeOf(camera, *m);
            surface.code.material = m;
            surface.code.transparent = true;
            surface.texture = m->FindTexture("_MainTex");
            if (!m->FindColor("_Color", surface.color)) surface.color = Color::white;
        }
        if (!surface.texture) surface.texture = &SoftDot();
        // Set after the fallback so that shader code gets the soft dot too when the material has
        // no picture.
        surface.code.mainTexture = surface.texture;
        for (QuadVertex& v : vertices) {
            v.r *= surface.color.r;
            v.g *= surface.color.g;
            v.b *= surface.color.b;
            v.a *= surface.color.a;
        }
        // Particles without shader code are added to what is there.
        DrawTriangles(vertices, surface, view, target, !surface.code.code);
    }
}

void RendererDraw::DrawFlares(const Camera& camera, const GpuDraw::View& view, RenderTexture& target) {
    const Transform* eye = camera.transform();
    for (auto* entry : Registry<LensFlare>::all()) {
        LensFlare* flare = entry->self();
        if (!flare->isActiveAndEnabled() || !OnCameraLayer(camera, *flare->sceneObject()) || flare->brightness <= 0)
            continue;
        Vector3 at = flare->transform()->position();
        // Depth along the view direction, not straight-line distance. It is negative behind the
        // eye, so the near plane test drops those flares as well.
        float distance = Vector3::Dot(at - eye->position(), eye->forward());
        if (distance <= camera.nearClipPlane) continue;
        // The height the camera sees at the flare's depth: a 60 degree field of view at distance
        // 10 gives about 11.55.
        float viewHeight = camera.orthographic ? 2.0f * camera.orthographicSize
                                               : 2.0f * distance * std::tan(camera.fieldOfView * 0.5f * Maths::Deg2Rad);
        // A share of the view height, so the flare looks about the same size at any distance.
        // Brightness 5 gives 0.1 of it, and from 25 up the radius stays at half.
        float radius = std::min(0.5f, 0.02f * flare->brightness) * viewHeight;
        // Drawn a little towards the eye, so that the surface the flare sits on does not cut it.
        Vector3 centre = at - eye->forward() * std::min(radius, distance * 0.5f);
        std::vector<QuadVertex>& vertices = Vertices();
        Billboard(vertices, centre, eye->right(), eye->up(), radius, flare->color);
        GpuDraw::Surface surface;
        surface.texture = &SoftDot();
        DrawTriangles(vertices, surface, view, target, true);
    }
}

// Each kind is measured from the same points it is drawn with, so the box follows what appears on
// screen.
Bounds RendererDraw::WorldBounds(Renderer& renderer) {
    if (auto* line = dynamic_cast<LineRenderer*>(&renderer)) {
        const auto& points = line->positions();
        if (points.empty()) return Bounds(renderer.transform()->position(), Vector3::zero);
        Matrix4x4 m = line->useWorldSpace ? Matrix4x4::identity : renderer.transform()->localToWorldMatrix();
        // Starts at the first point rather than at the object's place, which a world-space line
        // may be far from.
        Bounds b(m.MultiplyPoint3x4(points[0]), Vector3::zero);
        for (const Vector3& p : points) b.Encapsulate(m.MultiplyPoint3x4(p));
        b.Expand(std::max(line->startWidth, line->endWidth));
        return b;
    }
    const Mesh* mesh = nullptr;
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) mesh = skinned->BakedMesh();
    else if (auto* filter = renderer.GetComponent<MeshFilter>()) mesh = filter->sharedMesh().get();
    if (auto* trail = dynamic_cast<TrailRenderer*>(&renderer)) {
        Bounds b(renderer.transform()->position(), Vector3::zero);
        // Trail points are already in world space and take no matrix.
        for (const Vector3& p : trail->points()) b.Encapsulate(p);
        b.Expand(std::max(trail->startWidth, trail->endWidth));
        return b;
    }
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer)) {
        if (!sprite->sprite) return Bounds(renderer.transform()->position(), Vector3::zero);
        std::array<Vector3, 4> corners = SpriteCorners(*sprite);
        Bounds b(corners[0], Vector3::zero);
        for (const Vector3& p : corners) b.Encapsulate(p);
        return b;
    }
    if (mesh) {
        const Bounds& local = mesh->bounds();
        Matrix4x4 m = renderer.transform()->localToWorldMatrix();
        Vector3 lo = local.min(), hi = local.max();
        Bounds b(m.MultiplyPoint3x4(lo), Vector3::zero);
        // All eight corners are needed, because after a rotation the two extreme ones no longer
        // bound the box. The bits of i choose the sides: i = 5 takes hi.x, lo.y and hi.z; i = 0 is
        // the starting corner.
        for (int i = 1; i < 8; ++i)
            b.Encapsulate(m.MultiplyPoint3x4(Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z)));
        return b;
    }
    return renderer.bounds();
}

// A box is rejected only when all its corners lie beyond the same clip plane. The test errs
// towards true: a box past a corner of the view may be kept though nothing of it shows.
bool RendererDraw::InView(const Bounds& b, const Matrix4x4& viewProjection) {
    std::array<Vector4, 8> clip;
    Vector3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i)
        clip[i] = viewProjection * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        bool allBelow = true, allAbove = true;
        for (const Vector4& c : clip) {
            // Comparing with w instead of dividing by it keeps the test meaningful for corners
            // behind the eye, where w is negative in perspective. A corner exactly on a plane
            // counts as inside.
            allBelow = allBelow && c[axis] < -c.w;
            allAbove = allAbove && c[axis] > c.w;
        }
        if (allBelow || allAbove) return false;
    }
    return true;
}

void RendererDraw::DrawDebugLines(const GpuDraw::View& view, RenderTexture& target) {
    const auto& lines = DebugLines::lines();
    if (lines.empty()) return;
    std::vector<QuadVertex>& vertices = Vertices();
    for (const DebugLines::Line& line : lines) {
        // Every two vertices in a row form one line, so start and end must stay together.
        vertices.push_back(Vertex(line.start, line.color));
        vertices.push_back(Vertex(line.end, line.color));
    }
    GpuDraw::DrawLines(vertices.data(), static_cast<int>(vertices.size()), view, target);
}

}  // namespace engine
