/*
 * Turns the octree asset into text and back. Store writes the fields in a fixed order and Restore
 * asks for them in that same order, so a change to one needs the same change in the other. Counts
 * read early bound the indices read later: vertices limit triangle corners, triangles limit the
 * cells' lists, and the number of cells limits child links. Restore carries on through the fields
 * after a failure and decides at the end whether to hand out the asset; derived data is rebuilt
 * only once the checks have passed.
 */
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "physics/collision/GVAssetText.h"
#include "physics/collision/GVTrimeshData.h"
#include "physics/dynamics/GVFolderUtilsEditor.h"

namespace GV {

namespace {

constexpr std::string_view kType = "GVTrimeshData";

// Reads a count and then that many numbers from 0 to limit - 1, so a limit of 12 accepts 0 to 11.
// With a limit of 0 just an empty list can pass. After a failure the list is left partly filled,
// and Restore drops the whole asset.
bool ReadIndexList(GVAssetReader& in, std::vector<int32_t>& list, int64_t limit) {
    size_t n;
    if (!in.ReadCount(n)) return false;
    list.resize(n);
    for (int32_t& v : list) {
        int64_t i;
        if (!in.Read(i, 0, limit - 1)) return false;
        v = static_cast<int32_t>(i);
    }
    return true;
}

void WriteIndexList(GVAssetWriter& out, const std::vector<int32_t>& list) {
    out.Value(static_cast<int64_t>(list.size()));
    for (int32_t v : list) out.Value(static_cast<int64_t>(v));
}

// Every cell must be reachable only downwards, one level at a time, so that queries end.
bool CheckCells(GVAssetReader& in, const std::deque<GVTrimeshData::Cell>& cells) {
    using Cell = GVTrimeshData::Cell;
    std::unordered_set<uint32_t> addresses;
    for (size_t p = 0; p < cells.size(); ++p) {
        const Cell& cell = cells[p];
        const uint32_t level = Cell::getLevel(cell.address);
        // Level 2 allows coordinates 0 to 3. The shift is capped at 8 because the level byte can
        // hold up to 255, and shifting a 32-bit value by 32 or more is undefined.
        const uint32_t limit = 1u << (level < 8 ? level : 8);
        if (level >= 8 + 1 || Cell::getX(cell.address) >= limit || Cell::getY(cell.address) >= limit ||
            Cell::getZ(cell.address) >= limit)
            return in.Fail("cell " + std::to_string(p) + " has an impossible address");
        // The address map keeps one position per address, so a second cell with the same address
        // would displace the first.
        if (!addresses.insert(cell.address).second)
            return in.Fail("cell address " + std::to_string(cell.address) + " occurs twice");
        // Indexing is in range because ReadIndexList has held the child numbers to the cell count.
        // Levels that rise by one at each link rule out cycles and end the recursion by level 8.
        for (int32_t child : cell.childrenIndices)
            if (Cell::getLevel(cells[child].address) != level + 1)
                return in.Fail("cell " + std::to_string(p) + " has a child that is not one level deeper");
    }
    if (!cells.empty() && cells[0].address != 0) return in.Fail("the first cell is not the root");
    return true;
}

}  // namespace

std::string GVTrimeshData::Store() const {
    GVAssetWriter out(kType);
    out.Field("vertices").Value(static_cast<int64_t>(vertices.size()));
    for (const engine::Vector3& v : vertices) out.Item().Value(v);
    out.Field("triangles").Value(static_cast<int64_t>(triangles.size()));
    // The box, level and colour are left out; the box and level can be derived from the vertices
    // and the size.
    for (const Triangle& t : triangles)
        out.Item().Value(int64_t{t.i0}).Value(int64_t{t.i1}).Value(int64_t{t.i2}).Value(int64_t{t.pad});
    // An empty name stands for no mesh, and Restore then leaves the reference null.
    out.Field("mesh").String(mesh ? mesh->name : std::string());
    out.Field("maxLevel").Value(int64_t{maxLevel});
    out.Field("meshMin").Value(meshMin);
    out.Field("meshMax").Value(meshMax);
    out.Field("size").Value(size);
    out.Field("triangleIDs");
    WriteIndexList(out, triangleIDs);
    out.Field("cells").Value(static_cast<int64_t>(cells.size()));
    for (const Cell& cell : cells) {
        out.Item().Value(int64_t{cell.address});
        WriteIndexList(out, cell.triangles);
        WriteIndexList(out, cell.childrenIndices);
    }
    out.Field("small").Value(small);
    out.Field("modifyMeshColor").Value(int64_t{modifyMeshColor ? 1 : 0});
    return out.text() + '\n';
}

std::shared_ptr<GVTrimeshData> GVTrimeshData::Restore(std::string_view text, const MeshResolver& resolveMesh) {
    auto asset = std::make_shared<GVTrimeshData>();
    GVAssetReader in(text, kType);
    size_t n = 0;
    int64_t i = 0;
    if (in.Field("vertices") && in.ReadCount(n)) {
        if (n > 65536) in.Fail("more than 65536 vertices");
        // Sized to zero after a failure, so an excessive count does not lead to a large
        // allocation.
        asset->vertices.resize(in.ok() ? n : 0);
        for (engine::Vector3& v : asset->vertices)
            if (!(in.Field("-") && in.Read(v))) break;
    }
    // Upper bound for the corners below: without vertices the range is 0 to -1 and no corner is
    // accepted.
    const int64_t vertexCount = static_cast<int64_t>(asset->vertices.size());
    if (in.Field("triangles") && in.ReadCount(n)) {
        asset->triangles.resize(n);
        for (Triangle& t : asset->triangles) {
            if (!in.Field("-")) break;
            for (uint16_t* index : {&t.i0, &t.i1, &t.i2}) {
                if (!in.Read(i, 0, vertexCount - 1)) break;
                *index = static_cast<uint16_t>(i);
            }
            if (!in.Read(i, 0, 65535)) break;
            t.pad = static_cast<uint16_t>(i);
        }
    }
    const int64_t triangleCount = static_cast<int64_t>(asset->triangles.size());
    std::string meshName;
    if (in.Field("mesh") && in.String(meshName) && !meshName.empty() && resolveMesh)
        asset->mesh = resolveMesh(meshName);
    if (in.Field("maxLevel") && in.Read(i, 0, UINT32_MAX)) asset->maxLevel = static_cast<uint32_t>(i);
    in.Field("meshMin") && in.Read(asset->meshMin);
    in.Field("meshMax") && in.Read(asset->meshMax);
    in.Field("size") && in.Read(asset->size);
    // Held just to the 32-bit range, unlike the cells' triangle lists below, which are used to
    // index triangles.
    in.Field("triangleIDs") && ReadIndexList(in, asset->triangleIDs, INT32_MAX);
    if (in.Field("cells") && in.ReadCount(n)) {
        std::vector<std::vector<int32_t>> children(n);
        for (size_t p = 0; p < n && in.ok(); ++p) {
            if (!(in.Field("-") && in.Read(i, 0, UINT32_MAX))) break;
            // The constructor derives a box at once from the size and meshMin already read, but
            // small comes later in the text, so this box is provisional until OnAfterDeserialize.
            // The raw parent pointer stays good because the shared object does not move.
            Cell& cell = asset->cells.emplace_back(asset.get(), static_cast<uint32_t>(i));
            ReadIndexList(in, cell.triangles, triangleCount) &&
                ReadIndexList(in, cell.childrenIndices, static_cast<int64_t>(n));
        }
        // Runs only if the cells were read without error, since it follows child numbers into the
        // finished list.
        if (in.ok()) CheckCells(in, asset->cells);
    }
    in.Field("small") && in.Read(asset->small);
    in.Field("modifyMeshColor") && in.Read(asset->modifyMeshColor);
    if (in.ok() && !in.AtEnd()) in.Fail("unexpected text after the last field");
    if (!in.ok()) {
        engine::Log::Error("Could not read GVTrimeshData: " + in.error());
        return nullptr;
    }
    // Comes after the final check because it indexes vertices by the stored corners.
    asset->OnAfterDeserialize();
    return asset;
}

// The resolver is copied into the loading function, so it does not depend on the caller's object
// staying alive.
void GVTrimeshData::RegisterAssetType(GVFolderUtilsEditor& editor, MeshResolver resolveMesh) {
    editor.RegisterAssetType<GVTrimeshData>(
        [](const GVTrimeshData& asset) {
            asset.OnBeforeSerialize();
            return asset.Store();
        },
        [resolveMesh](const std::string& bytes) { return Restore(bytes, resolveMesh); });
}

}  // namespace GV
