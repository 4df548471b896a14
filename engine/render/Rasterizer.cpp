/*
 * Draws flat-shaded triangles and lines into a RenderTexture on the CPU. DrawMesh culls and lights
 * each triangle in world space, then takes it through ClipNear and ToScreen to FillTriangle;
 * DrawLine clips its two ends itself. Both end in Plot, which tests and writes the target's colour
 * and depth buffers. Depth runs from 0 at the near plane to 1 at the far one, and transparent
 * surfaces belong after opaque ones because they are tested against depth but do not write it.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

struct PixelBox {
    int x0, y0, x1, y1;  ///< inclusive-exclusive
};

// Rounds outwards to whole pixels and cuts to the target: a viewport from x = 10.2 to 20.5 covers
// pixels 10 to 20, with x1 = 21.
PixelBox Box(const Rect& viewport, const RenderTexture& target) {
    return {std::clamp(static_cast<int>(std::floor(viewport.xMin())), 0, target.width()),
            std::clamp(static_cast<int>(std::floor(viewport.yMin())), 0, target.height()),
            std::clamp(static_cast<int>(std::ceil(viewport.xMax())), 0, target.width()),
            std::clamp(static_cast<int>(std::ceil(viewport.yMax())), 0, target.height())};
}

/// Clip-space vertex.
using Clip = Vector4;

/// Keeps the part of a convex polygon in front of the near plane (z >= -w).
std::vector<Clip> ClipNear(const std::vector<Clip>& polygon) {
    std::vector<Clip> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Clip& a = polygon[i];
        const Clip& b = polygon[(i + 1) % polygon.size()];
        float da = a.z + a.w;
        float db = b.z + b.w;
        if (da >= 0) out.push_back(a);
        // An edge that crosses the plane adds the crossing point: with da = 3 and db = -1 it lies
        // 0.75 of the way to b. A triangle with one corner behind the plane thus comes out with
        // four corners.
        if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

struct ScreenVertex {
    float x, y, depth;
};

ScreenVertex ToScreen(const Clip& c, const Rect& viewport) {
    // Keeps the division defined when w is zero. The quotient is then mapped from -1..1 to the
    // viewport: 0.5 becomes 0.75, which is x = 250 in a viewport starting at 100 and 200 wide.
    float w = c.w != 0.0f ? c.w : 1e-20f;
    return {viewport.x + (c.x / w * 0.5f + 0.5f) * viewport.width,
            viewport.y + (c.y / w * 0.5f + 0.5f) * viewport.height, c.z / w * 0.5f + 0.5f};
}

/// Depth-tested write of one pixel.
void Plot(RenderTexture& target, std::vector<Color>& pixels, std::vector<float>& depth, int x, int y, float d,
          Color c, bool transparent) {
    if (!(d >= 0.0f && d <= 1.0f)) return;
    size_t i = static_cast<size_t>(y) * target.width() + x;
    // Equal depth passes, so of two surfaces at the same place the later one wins.
    if (d > depth[i]) return;
    if (transparent) {
        // The mix keeps the alpha already there and leaves depth unchanged, so a transparent
        // surface drawn later but lying behind this one still shows.
        Color under = pixels[i];
        pixels[i] = target.Stored(Color::LerpUnclamped(under, Color(c.r, c.g, c.b, under.a), c.a));
    } else {
        depth[i] = d;
        pixels[i] = c;
    }
}

void FillTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Color color,
                  bool transparent, const PixelBox& box, RenderTexture& target) {
    // Twice the signed area. Dividing by it makes the three weights positive inside the triangle
    // for either winding, so facing has to be settled by the caller.
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!std::isfinite(area) || !(std::fabs(area) > 1e-12f)) return;
    // Clamped in float first: a vertex just in front of the eye can lie far outside any int.
    auto clampTo = [](float v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    int x0 = clampTo(std::floor(std::min({a.x, b.x, c.x})), box.x0, box.x1);
    int x1 = clampTo(std::ceil(std::max({a.x, b.x, c.x})) + 1.0f, box.x0, box.x1);
    int y0 = clampTo(std::floor(std::min({a.y, b.y, c.y})), box.y0, box.y1);
    int y1 = clampTo(std::ceil(std::max({a.y, b.y, c.y})) + 1.0f, box.y0, box.y1);
    std::vector<Color>& pixels = target.pixels();
    std::vector<float>& depth = target.depthBuffer();
    float inv = 1.0f / area;
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f;
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f;
            // Weights at the pixel's centre: for corners (0, 0), (4, 0), (0, 4) the area is 16 and
            // pixel (0, 0) gets 0.75, 0.125 and 0.125.
            float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) * inv;
            float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) * inv;
            float wc = 1.0f - wa - wb;
            if (wa < 0 || wb < 0 || wc < 0) continue;
            // Depth after the division by w is linear across the screen, so these weights
            // interpolate it without perspective correction.
            Plot(target, pixels, depth, x, y, wa * a.depth + wb * b.depth + wc * c.depth, color, transparent);
        }
    }
}

}  // namespace

void Rasterizer::Clear(RenderTexture& target, const Rect& viewport, bool depth, bool color, Color value) {
    PixelBox box = Box(viewport, target);
    if (box.x0 == 0 && box.y0 == 0 && box.x1 == target.width() && box.y1 == target.height()) {
        target.Clear(depth, color, value);
        return;
    }
    std::vector<float>& z = target.depthBuffer();
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            if (color) target.SetTexel(x, y, value);
            if (depth) z[static_cast<size_t>(y) * target.width() + x] = 1.0f;
        }
}

void Rasterizer::DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Surface& surface, const View& view,
                          RenderTexture& target) {
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    const auto& colors = mesh.colors();
    const auto& uv = mesh.uv();
    PixelBox box = Box(view.viewport, target);
    // A mirroring transform turns the winding around; the front face stays the authored one.
    bool mirrored = localToWorld.determinant() < 0.0f;
    std::vector<Vector3> world(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) world[i] = localToWorld.MultiplyPoint3x4(vertices[i]);
    Vector3 toLight = -view.lightDirection.normalized();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::array<int, 3> idx{triangles[t], triangles[t + 1], triangles[t + 2]};
        Vector3 a = world[idx[0]], b = world[idx[1]], c = world[idx[2]];
        Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
        if (mirrored) normal = -normal;
        // In an orthographic view every triangle is seen along the same direction; otherwise the
        // direction from the triangle to the eye decides.
        Vector3 toEye = view.orthographic ? -view.forward : view.eye - a;
        if (Vector3::Dot(normal, toEye) <= 0.0f) continue;

        Color color = surface.color;
        // Vertex colours, like texture coordinates below, count when there is one per vertex; each
        // is averaged over the corners, giving the triangle a single colour.
        if (colors.size() == vertices.size())
            color = color * ((colors[idx[0]] + colors[idx[1]] + colors[idx[2]]) / 3.0f);
        if (surface.texture && uv.size() == vertices.size()) {
            Vector2 m = (uv[idx[0]] + uv[idx[1]] + uv[idx[2]]) / 3.0f;
            color = color * surface.texture->Sample(m.x * surface.textureScale.x + surface.textureOffset.x,
                                                    m.y * surface.textureScale.y + surface.textureOffset.y);
        }
        // Ranges from 0.35 for faces turned away from the light to 1 for faces square to it; at 60
        // degrees it is 0.35 + 0.65 * 0.5 = 0.675.
        float light = 0.35f + 0.65f * std::max(0.0f, Vector3::Dot(normal, toLight));
        color = Color(color.r * light, color.g * light, color.b * light, color.a);
        // Transparent colours go through Stored in Plot instead, after mixing with what is
        // beneath.
        if (!surface.transparent) color = target.Stored(color);

        std::vector<Clip> polygon;
        for (const Vector3& p : {a, b, c}) polygon.push_back(view.viewProjection * Vector4(p.x, p.y, p.z, 1.0f));
        polygon = ClipNear(polygon);
        if (polygon.size() < 3) continue;
        ScreenVertex first = ToScreen(polygon[0], view.viewport);
        // A fan around corner 0: four corners give the triangles 0, 1, 2 and 0, 2, 3.
        for (size_t i = 1; i + 1 < polygon.size(); ++i)
            FillTriangle(first, ToScreen(polygon[i], view.viewport), ToScreen(polygon[i + 1], view.viewport), color,
                         surface.transparent, box, target);
    }
}

void Rasterizer::DrawLine(Vector3 from, Vector3 to, Color color, const View& view, RenderTexture& target) {
    std::vector<Clip> ends{view.viewProjection * Vector4(from.x, from.y, from.z, 1.0f),
                           view.viewProjection * Vector4(to.x, to.y, to.z, 1.0f)};
    float da = ends[0].z + ends[0].w;
    float db = ends[1].z + ends[1].w;
    if (da < 0 && db < 0) return;
    // At most one end is behind the plane here, so at most one of these two moves happens. With da
    // = -1 and db = 3 the first end moves a quarter of the way to the second.
    if (da < 0) ends[0] = ends[0] + (ends[1] - ends[0]) * (da / (da - db));
    if (db < 0) ends[1] = ends[1] + (ends[0] - ends[1]) * (db / (db - da));
    if (color.a >= 1.0f) color = target.Stored(color);
    ScreenVertex a = ToScreen(ends[0], view.viewport);
    ScreenVertex b = ToScreen(ends[1], view.viewport);
    PixelBox box = Box(view.viewport, target);
    // Stepping along the longer axis puts neighbouring samples about one pixel apart, whatever the
    // slope.
    float length = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (!std::isfinite(length)) return;
    // Lines far off screen would take forever to step through: limit the walk to the target's size.
    int steps = static_cast<int>(std::min(length, 4.0f * (target.width() + target.height())));
    std::vector<Color>& pixels = target.pixels();
    std::vector<float>& depth = target.depthBuffer();
    for (int i = 0; i <= steps; ++i) {
        float t = steps > 0 ? static_cast<float>(i) / steps : 0.0f;
        float fx = std::floor(a.x + (b.x - a.x) * t);
        float fy = std::floor(a.y + (b.y - a.y) * t);
        // Compared as floats before the casts below, because a value far off screen may not fit an
        // int.
        if (!(fx >= box.x0 && fx < box.x1 && fy >= box.y0 && fy < box.y1)) continue;
        Plot(target, pixels, depth, static_cast<int>(fx), static_cast<int>(fy), a.depth + (b.depth - a.depth) * t,
             color, color.a < 1.0f);
    }
}

}  // namespace engine
