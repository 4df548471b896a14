/*
 * Turns an image into a grid of heights, answers height queries on it and writes matching display
 * meshes as numbered assets. The builder fills heights and nodeLength first, because the mesh
 * vertices are read back through them. Chunks are numbered from 0, and leftovers with higher
 * numbers are then emptied. The grid's size is not stored but read from the image, so image and
 * heights must stay in step; the height look-ups assume that IsUsable holds.
 */
#include "physics/collision/GVTerrainData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "physics/dynamics/IGVUtilsEditor.h"

namespace GV {

using engine::Vector3;

namespace {

// Vertices a smooth chunk may hold; a flat chunk closes once it reaches this many.
constexpr int kChunkVertices = 65000;

}  // namespace

int GVTerrainData::width() const { return heightMap ? heightMap->width() : 0; }

int GVTerrainData::depth() const { return heightMap ? heightMap->height() : 0; }

bool GVTerrainData::IsUsable() const {
    const int W = width(), V = depth();
    // The product is taken in size_t so that it cannot overflow int. Swapping in an image with
    // another pixel count makes the grid unusable until it is rebuilt.
    return W >= 2 && V >= 2 && heights.size() == static_cast<size_t>(W) * static_cast<size_t>(V) &&
           nodeLength > 0 && std::isfinite(nodeLength);
}

float GVTerrainData::GetHeight(int x, int y) const {
    const int W = width();
    x = std::clamp(x, 0, W - 1);
    y = std::clamp(y, 0, depth() - 1);
    return heights[static_cast<size_t>(x) + static_cast<size_t>(y) * W];
}

float GVTerrainData::GetHeight(float x, float z) const {
    const float L = nodeLength;
    const int W = width(), V = depth();
    // The last cell starts at W - 2, so that i + 1 is still a node; this needs W and V of at least
    // 2.
    const int i = std::clamp(static_cast<int>(std::floor(x / L)), 0, W - 2);
    const int j = std::clamp(static_cast<int>(std::floor(z / L)), 0, V - 2);
    const float fx = std::clamp((x - i * L) / L, 0.0f, 1.0f);
    const float fz = std::clamp((z - j * L) / L, 0.0f, 1.0f);
    const float h00 = GetHeight(i, j), h10 = GetHeight(i + 1, j), h01 = GetHeight(i, j + 1);
    // The sum tells the side of the diagonal. With L = 2, the point (3, 1) has i = 1, j = 0 and fx
    // = fz = 0.5, right on it; there both formulas give the mean of h10 and h01, so the surface
    // has no step.
    if (fx + fz < 1) return h00 + fx * (h10 - h00) + fz * (h01 - h00);
    const float h11 = GetHeight(i + 1, j + 1);
    return h11 + (1 - fz) * (h10 - h11) + (1 - fx) * (h01 - h11);
}

Vector3 GVTerrainData::Node(int x, int z) const {
    return {x * nodeLength, GetHeight(x, z), z * nodeLength};
}

std::string GVTerrainData::ChunkPath(int meshId) const {
    char number[16];
    // 7 becomes "007", while 1234 keeps its four digits.
    std::snprintf(number, sizeof number, "%03d", meshId);
    return terrainPath + number + ".asset";
}

void GVTerrainData::SetupMesh(engine::Mesh& mesh, const std::vector<Vector3>& vertices,
                              const std::vector<int>& triangles0) {
    // Triangles first, so that the new vertices never meet indices of the old ones.
    mesh.setTriangles({});
    mesh.setVertices(vertices);
    mesh.setTriangles(triangles0);
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
}

void GVTerrainData::CreateOrUpdateMesh(std::vector<Vector3>& vertices, std::vector<int>& triangles0, int meshId,
                                       IGVUtilsEditor& utilsEditor) {
    const std::string path = ChunkPath(meshId);
    if (auto mesh = utilsEditor.LoadAssetAtPath<engine::Mesh>(path)) {
        SetupMesh(*mesh, vertices, triangles0);
        utilsEditor.SetDirty(mesh);
    } else {
        auto created = std::make_shared<engine::Mesh>();
        created->name = path;
        SetupMesh(*created, vertices, triangles0);
        utilsEditor.CreateAsset(created, path);
    }
    // The flat builder takes the list's size as a cell's first index, so a new chunk must start
    // with empty lists.
    vertices.clear();
    triangles0.clear();
}

void GVTerrainData::BuildSmoothChunks(int& chunk, IGVUtilsEditor& utilsEditor) {
    const int W = width(), V = depth();
    // Must be at least 2, or start would never advance; the width limit in CreateFromTexture
    // ensures it. A width of 1000 gives 65 rows, so the chunks cover rows 0 to 64, 64 to 128 and
    // so on.
    const int rowsPerChunk = kChunkVertices / W;
    std::vector<Vector3> vertices;
    std::vector<int> triangles0;
    for (int start = 0;;) {
        const int end = std::min(V, start + rowsPerChunk);
        for (int i = start; i < end; ++i)
            for (int j = 0; j < W; ++j) vertices.push_back(Node(j, i));
        for (int i = start; i < end - 1; ++i) {
            // Indices count from the chunk's own first row, not the grid's.
            const int k = i - start;
            for (int j = 0; j < W - 1; ++j)
                triangles0.insert(triangles0.end(), {W * (k + 1) + j, W * k + j + 1, W * k + j, W * (k + 1) + j + 1,
                                                     W * k + j + 1, W * (k + 1) + j});
        }
        // Leaving before the increment keeps chunk at the last number used, which the caller's
        // clean-up relies on.
        if (end == V) break;
        CreateOrUpdateMesh(vertices, triangles0, chunk++, utilsEditor);
        // Consecutive chunks share one row of nodes.
        start += rowsPerChunk - 1;
    }
    CreateOrUpdateMesh(vertices, triangles0, chunk, utilsEditor);
}

void GVTerrainData::BuildFlatChunks(int& chunk, IGVUtilsEditor& utilsEditor) {
    const int W = width(), V = depth();
    std::vector<Vector3> vertices;
    std::vector<int> triangles0;
    for (int c = 0; c < V - 1; ++c)
        for (int g = 0; g < W - 1; ++g) {
            const int n = static_cast<int>(vertices.size());
            // The triangles share no vertices, so the recalculated normals are not blended across
            // edges and the facets stay flat.
            for (const auto& [x, z] : {std::pair{g, c + 1}, {g + 1, c}, {g, c}, {g + 1, c + 1}, {g + 1, c}, {g, c + 1}})
                vertices.push_back(Node(x, z));
            for (int k = 0; k < 6; ++k) triangles0.push_back(n + k);
            // Cells add six vertices each: 10833 cells make 64998, still under the limit, and the
            // next closes the chunk at 65004, which 16-bit indices can still address.
            if (vertices.size() >= static_cast<size_t>(kChunkVertices))
                CreateOrUpdateMesh(vertices, triangles0, chunk++, utilsEditor);
        }
    CreateOrUpdateMesh(vertices, triangles0, chunk, utilsEditor);
}

void GVTerrainData::CreateFromTexture(bool smooth, IGVUtilsEditor& utilsEditor) {
    if (!heightMap) return;
    const int W = width(), V = depth();
    const std::vector<engine::Color> pixels = heightMap->GetPixels();
    if (W <= 0 || V <= 0 || pixels.size() != static_cast<size_t>(W) * static_cast<size_t>(V)) {
        engine::Log::Error("GVTerrainData: the height map \"" + heightMap->name + "\" has no pixels for its size");
        return;
    }
    heights.assign(pixels.size(), 0.0f);
    for (int i = 0; i < V; ++i)
        for (int j = 0; j < W; ++j) {
            const engine::Color& p = pixels[static_cast<size_t>(j) + static_cast<size_t>(i) * W];
            // The mean of the channels times the scale: (0.2, 0.4, 0.6) with verticalScale 30
            // gives 12.
            heights[static_cast<size_t>(j) + static_cast<size_t>(i) * W] = ((p.r + p.g + p.b) * verticalScale) / 3;
        }
    // Set before the width check, so heights can be queried even when no meshes are built.
    nodeLength = length / W;
    // A smooth chunk needs two rows of nodes to hold a triangle.
    if (smooth && W > kChunkVertices / 2) {
        engine::Log::Error("GVTerrainData: smooth display meshes need a height map at most " +
                           std::to_string(kChunkVertices / 2) + " pixels wide; none were built");
        return;
    }
    int chunk = 0;
    if (smooth)
        BuildSmoothChunks(chunk, utilsEditor);
    else
        BuildFlatChunks(chunk, utilsEditor);
    // Chunks left over from an earlier, larger build are emptied.
    for (int id = chunk + 1;; ++id) {
        // The search stops at the first missing number, so it relies on chunks being numbered
        // without gaps. If this build ended at 2 and 003 and 004 exist, both are emptied and it
        // stops at 005.
        auto surplus = utilsEditor.LoadAssetAtPath<engine::Mesh>(ChunkPath(id));
        if (!surplus) break;
        surplus->setTriangles({});
        surplus->setVertices({});
        utilsEditor.SetDirty(surplus);
    }
}

}  // namespace GV
