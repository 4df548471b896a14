#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

namespace GV {

class GVFolderUtilsEditor;
class IGVUtilsEditor;

/// The stored collision form of a triangle mesh: its vertices, its triangles as 16-bit index triples, and a sparse
/// octree over the mesh's box that lists the triangles which may touch an axis-aligned box. Built once in the editor
/// (CreateFromMesh), then only loaded (OnAfterDeserialize) and queried (GetTouchedPrimitives).
class GVTrimeshData {
public:
    /// One triangle: stored as {i0, i1, i2, pad}; its box and level are rebuilt on load.
    struct Triangle {
        uint16_t i0 = 0;
        uint16_t i1 = 0;
        uint16_t i2 = 0;
        uint16_t pad = 0;
        engine::Vector3 min;
        engine::Vector3 max;
        int32_t level = 0;
        engine::Color32 color;

        void ComputeMinMax(const GVTrimeshData& trimeshData);
        /// The number of halvings of the mesh's largest extent until it is no longer larger than the triangle's.
        void ComputeLevel(const GVTrimeshData& trimeshData);
    };

    /// One octree cell: stored as {address, triangles, childrenIndices}; everything else is derived from the
    /// address and the asset.
    class Cell {
    public:
        Cell(GVTrimeshData* _parent, uint32_t _address);

        uint32_t address = 0;
        std::vector<int32_t> triangles;
        /// Positions in the asset's cells, in creation order.
        std::vector<int32_t> childrenIndices;
        /// The asset that owns the cell.
        GVTrimeshData* parent = nullptr;
        uint32_t level = 0;
        uint32_t X = 0, Y = 0, Z = 0;
        engine::Vector3 size;
        /// The cell's box, enlarged by the asset's `small` on every side.
        engine::Vector3 cellMin, cellMax;
        engine::Color32 color;

        void Init(GVTrimeshData* _parent);
        /// Stores the triangle here or in the children its box reaches, creating them as needed.
        void AddTriangle(int32_t _triangleId);
        /// Adds this cell's triangles, then those of the children the box does not exclude, depth first.
        void GetAllTriangles(const engine::Bounds& bounds, GVTrimeshData& owner) const;
        bool PartlyContainsTriangle(int32_t _triangleId) const;
        /// Boxes that only touch do not exclude each other.
        bool FullyExcludes(const engine::Bounds& bounds) const;
        bool FullyExcludes(const engine::Vector3& boundsMin, const engine::Vector3& boundsMax) const;
        engine::Vector3 getSize() const;
        engine::Vector3 getMin() const;
        engine::Vector3 getMax() const;

        static uint32_t getAddress(uint32_t _level, uint32_t x, uint32_t y, uint32_t z) {
            return _level << 24 | z << 16 | y << 8 | x;
        }
        static uint32_t getLevel(uint32_t _address) { return _address >> 24; }
        static uint32_t getX(uint32_t _address) { return _address & 0xff; }
        static uint32_t getY(uint32_t _address) { return (_address >> 8) & 0xff; }
        static uint32_t getZ(uint32_t _address) { return (_address >> 16) & 0xff; }
    };

    /// Deepest level count the 8-bit cell coordinates allow.
    static constexpr uint32_t kLevelLimit = 9;

    GVTrimeshData();

    std::vector<engine::Vector3> vertices;
    std::vector<Triangle> triangles;
    /// The source mesh, set in the editor before building.
    std::shared_ptr<engine::Mesh> mesh;
    /// Cells exist at levels 0 to maxLevel - 1.
    uint32_t maxLevel = 6;
    engine::Vector3 meshMin;
    engine::Vector3 meshMax;
    /// The root cell's edge lengths.
    engine::Vector3 size;
    std::vector<int32_t> triangleIDs;
    /// Entry 0 is the root. A deque, so that cells stay in place while the builder appends children.
    std::deque<Cell> cells;
    /// Cell address to position in cells; rebuilt on load.
    std::unordered_map<uint32_t, int32_t> cellsDictionary;
    /// Margin added on every side of every cell's box, in mesh units.
    float small = 1e-4f;
    /// The builder colours the mesh's vertices by the octree cells that stored their triangles.
    bool modifyMeshColor = true;
    /// One flag per triangle: reached by the current query. Cleared through the result list after each query.
    std::vector<uint8_t> touchedPrimitivesHashSet;
    /// The result of the most recent query; reused by the next one.
    std::vector<int32_t> touchedPrimitivesList;

    /// Builds the asset from `mesh`, showing progress through the editor. Storing it is the caller's business.
    void CreateFromMesh(IGVUtilsEditor& utilsEditor);
    /// The triangles that may touch the box (centre and extents, in the asset's frame), each once, in the order
    /// the octree reached them. The list belongs to the asset and is overwritten by the next query.
    const std::vector<int32_t>& GetTouchedPrimitives(const engine::Bounds& boundsInTrimeshSpace);

    void OnBeforeSerialize() const {}
    /// Rebuilds the address map, the cells' boxes and the triangles' boxes and levels.
    void OnAfterDeserialize();

    /// Finds the mesh a stored asset refers to by its name; may be empty (the reference then stays null).
    using MeshResolver = std::function<std::shared_ptr<engine::Mesh>(const std::string& name)>;

    /// The stored form: the stored fields by name in declaration order, the mesh referred to by its name.
    std::string Store() const;
    /// Reads a stored asset and runs OnAfterDeserialize; null (with the reason logged) when the text is not a
    /// well-formed asset or names vertices, triangles or cells that do not exist.
    static std::shared_ptr<GVTrimeshData> Restore(std::string_view text, const MeshResolver& resolveMesh = {});
    /// Lets the editor store and load the asset type in files.
    static void RegisterAssetType(GVFolderUtilsEditor& editor, MeshResolver resolveMesh = {});

    /// The level count placement uses: maxLevel, held to what the 8-bit coordinates allow.
    uint32_t usableLevels() const { return maxLevel < kLevelLimit ? maxLevel : kLevelLimit; }

private:
    friend class Cell;
    void Touch(int32_t triangle);
    void ColourMesh() const;
};

}  // namespace GV
