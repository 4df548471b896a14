#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class Texture2D;
}

namespace GV {

class GVFolderUtilsEditor;
class IGVUtilsEditor;

/// A regular grid of heights built from an image: W x V nodes (the image's pixel width and height), node (x, z) at
/// the local point (x L, heights[x + z W], z L) with L = nodeLength. Each cell is split into two triangles along
/// the diagonal from node (x + 1, z) to node (x, z + 1). The editor-side builder also cuts display meshes into
/// chunk assets.
class GVTerrainData {
public:
    /// Finds the image a stored asset refers to by its name; may be empty (the reference then stays null).
    using HeightMapResolver = std::function<std::shared_ptr<const engine::Texture2D>(const std::string& name)>;

    /// The source image; its pixel width is the grid width W, read at every height look-up.
    std::shared_ptr<const engine::Texture2D> heightMap;
    /// Extent of the grid along local X.
    float length = 512.0f;
    /// Stored with the asset; nothing depends on it.
    bool finite = true;
    /// W x V heights, node (x, z) at x + z W.
    std::vector<float> heights;
    /// Applied when heights are built from the image.
    float verticalScale = 1.0f;
    /// Distance between neighbouring nodes; set by the builder.
    float nodeLength = 0.0f;

    /// Grid width W (0 without an image).
    int width() const;
    /// Grid depth V (0 without an image).
    int depth() const;
    /// True when the grid has at least one cell and a height for every node.
    bool IsUsable() const;

    /// The height of node (x, y), the indices held to the grid.
    float GetHeight(int x, int y) const;
    /// The surface height at local (x, z), on the cell's triangles; points beyond the grid take its border.
    float GetHeight(float x, float z) const;

    /// Builds heights, nodeLength and the display-mesh chunks from the image; nothing without one.
    void CreateFromTexture(bool smooth, IGVUtilsEditor& utilsEditor);
    /// Stores one chunk (updating the mesh already at its path) and clears the lists for the next.
    void CreateOrUpdateMesh(std::vector<engine::Vector3>& vertices, std::vector<int>& triangles0, int meshId,
                            IGVUtilsEditor& utilsEditor);
    static void SetupMesh(engine::Mesh& mesh, const std::vector<engine::Vector3>& vertices,
                          const std::vector<int>& triangles0);
    /// The project path of a chunk: terrainPath, the number in at least three digits, ".asset".
    std::string ChunkPath(int meshId) const;

    /// The stored form: every field by name in declaration order, the image referred to by its name.
    std::string Store() const;
    /// Null (with the reason logged) when the text is not a well-formed terrain asset.
    static std::shared_ptr<GVTerrainData> Restore(std::string_view text, const HeightMapResolver& resolve = {});
    static void RegisterAssetType(GVFolderUtilsEditor& editor, HeightMapResolver resolve = {});

private:
    void BuildSmoothChunks(int& chunk, IGVUtilsEditor& utilsEditor);
    void BuildFlatChunks(int& chunk, IGVUtilsEditor& utilsEditor);
    engine::Vector3 Node(int x, int z) const;

    /// Path prefix of the display-mesh chunk assets.
    std::string terrainPath = "Assets/Gravelin/terrain/terrainMesh";
};

}  // namespace GV
