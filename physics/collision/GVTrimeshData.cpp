/*
 * Sorts a mesh's triangles into a sparse octree and answers box queries from it. CreateFromMesh
 * copies the mesh, measures its box, gives the triangles a level by their extent and sends them
 * one by one down from the root cell, which creates children on demand. GetTouchedPrimitives walks
 * the same cells from the root and gathers triangle numbers, using one flag per triangle to keep
 * out repeats. Cells hold a raw pointer to the asset and read its size, meshMin and small while
 * being initialised, so a change to those needs OnAfterDeserialize to derive the boxes again.
 */
#include "physics/collision/GVTrimeshData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "physics/dynamics/IGVUtilsEditor.h"

namespace GV {

using engine::Vector3;

namespace {

float Largest(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Clamped to 0..1, times 255, truncated.
uint8_t Channel(float c) { return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f); }

}  // namespace

void GVTrimeshData::Triangle::ComputeMinMax(const GVTrimeshData& trimeshData) {
    const Vector3& a = trimeshData.vertices[i0];
    const Vector3& b = trimeshData.vertices[i1];
    const Vector3& c = trimeshData.vertices[i2];
    min = Vector3::Min(a, Vector3::Min(b, c));
    max = Vector3::Max(a, Vector3::Max(b, c));
}

// Picks the first level whose cells are no longer than the triangle, comparing largest extents.
// With a mesh extent of 8 and a triangle extent of 3, m goes 4, then 2, and the level is 2. The
// asset's size must be final before this runs. A triangle as large as the mesh stays at level 0.
void GVTrimeshData::Triangle::ComputeLevel(const GVTrimeshData& trimeshData) {
    const float t = Largest(max - min);
    float m = Largest(trimeshData.size);
    level = 0;
    // A non-finite extent never halves to the triangle's size.
    if (!std::isfinite(m) || !(t < m)) return;
    int32_t count = 0;
    do {
        m /= 2;
        ++count;
    } while (t < m);
    level = count;
}

GVTrimeshData::Cell::Cell(GVTrimeshData* _parent, uint32_t _address) : address(_address) { Init(_parent); }

// The order matters: the coordinates come from the address, getSize needs level, and getMin and
// getMax read the size and coordinates set just before them.
void GVTrimeshData::Cell::Init(GVTrimeshData* _parent) {
    parent = _parent;
    level = getLevel(address);
    X = getX(address);
    Y = getY(address);
    Z = getZ(address);
    size = getSize();
    cellMin = getMin();
    cellMax = getMax();
    const float cells = std::ldexp(1.0f, static_cast<int>(level));
    color = {Channel(X / cells), Channel(Y / cells), Channel(Z / cells), 255};
}

// Halves the root's edges once per level: a root edge of 8 gives 2 at level 2.
Vector3 GVTrimeshData::Cell::getSize() const {
    const float scale = std::ldexp(1.0f, -static_cast<int>(level));
    return parent->size * scale;
}

Vector3 GVTrimeshData::Cell::getMin() const {
    const float s = parent->small;
    return parent->meshMin + Vector3(size.x * X, size.y * Y, size.z * Z) - Vector3(s, s, s);
}

Vector3 GVTrimeshData::Cell::getMax() const {
    const float s = parent->small;
    return parent->meshMin + Vector3(size.x * (X + 1), size.y * (Y + 1), size.z * (Z + 1)) + Vector3(s, s, s);
}

bool GVTrimeshData::Cell::FullyExcludes(const Vector3& bmin, const Vector3& bmax) const {
    return cellMax.x < bmin.x || cellMax.y < bmin.y || cellMax.z < bmin.z || bmax.x < cellMin.x ||
           bmax.y < cellMin.y || bmax.z < cellMin.z;
}

bool GVTrimeshData::Cell::FullyExcludes(const engine::Bounds& bounds) const {
    return FullyExcludes(bounds.min(), bounds.max());
}

bool GVTrimeshData::Cell::PartlyContainsTriangle(int32_t _triangleId) const {
    const Triangle& t = parent->triangles[_triangleId];
    return !FullyExcludes(t.min, t.max);
}

// Goes down until the cell's level reaches the triangle's or the next level would pass the usable
// count. A triangle whose box straddles several children is stored in several cells, which is why
// queries filter repeats, and its colour is that of the cell that stored it last.
void GVTrimeshData::Cell::AddTriangle(int32_t _triangleId) {
    Triangle& triangle = parent->triangles[_triangleId];
    if (static_cast<int64_t>(level) >= triangle.level || level + 1 >= parent->usableLevels()) {
        triangles.push_back(_triangleId);
        triangle.color = color;
        return;
    }
    // The children of coordinate X are 2X and 2X + 1, so cell 3 on one level covers cells 6 and 7
    // on the next. At level 8 the coordinates reach 255, the most that fits the address's 8 bits.
    for (uint32_t x = 2 * X; x <= 2 * X + 1; ++x)
        for (uint32_t y = 2 * Y; y <= 2 * Y + 1; ++y)
            for (uint32_t z = 2 * Z; z <= 2 * Z + 1; ++z) {
                Cell child(parent, getAddress(level + 1, x, y, z));
                if (!child.PartlyContainsTriangle(_triangleId)) continue;
                auto found = parent->cellsDictionary.find(child.address);
                int32_t index;
                if (found != parent->cellsDictionary.end()) {
                    index = found->second;
                } else {
                    index = static_cast<int32_t>(parent->cells.size());
                    // Appending to the deque leaves existing cells where they are, so this cell
                    // stays valid although it lives in the same container. The index is taken
                    // before the append, and the address is read from the stored cell because
                    // child has been moved from.
                    parent->cells.push_back(std::move(child));
                    parent->cellsDictionary[parent->cells.back().address] = index;
                    // Linked only on creation: an address has a single possible parent, so a cell
                    // found in the dictionary is already in this list.
                    childrenIndices.push_back(index);
                }
                parent->cells[index].AddTriangle(_triangleId);
            }
}

// Stored triangles are reported without testing their own boxes, so the result may include some
// that miss the bounds. The root's box is not tested either; triangles kept there are reported for
// any query.
void GVTrimeshData::Cell::GetAllTriangles(const engine::Bounds& bounds, GVTrimeshData& owner) const {
    for (int32_t t : triangles) owner.Touch(t);
    for (int32_t child : childrenIndices) {
        const Cell& cell = owner.cells[child];
        if (!cell.FullyExcludes(bounds)) cell.GetAllTriangles(bounds, owner);
    }
}

GVTrimeshData::GVTrimeshData() { touchedPrimitivesList.reserve(100); }

void GVTrimeshData::Touch(int32_t triangle) {
    uint8_t& seen = touchedPrimitivesHashSet[triangle];
    if (seen) return;
    seen = 1;
    touchedPrimitivesList.push_back(triangle);
}

const std::vector<int32_t>& GVTrimeshData::GetTouchedPrimitives(const engine::Bounds& boundsInTrimeshSpace) {
    touchedPrimitivesList.clear();
    if (cells.empty()) {
        engine::Log::Error("GVTrimeshData queried before it was built");
        return touchedPrimitivesList;
    }
    touchedPrimitivesHashSet.resize(triangles.size());
    cells[0].GetAllTriangles(boundsInTrimeshSpace, *this);
    // Resets just the flags this query set, so the cost follows the size of the result and not
    // that of the mesh. Touch relies on finding them zero next time.
    for (int32_t t : touchedPrimitivesList) touchedPrimitivesHashSet[t] = 0;
    return touchedPrimitivesList;
}

void GVTrimeshData::CreateFromMesh(IGVUtilsEditor& utilsEditor) {
    if (!mesh) {
        engine::Log::Error("GVTrimeshData: no mesh to build from");
        return;
    }
    if (mesh->vertexCount() > 65536) {
        engine::Log::Error("GVTrimeshData: mesh \"" + mesh->name + "\" has " + std::to_string(mesh->vertexCount()) +
                           " vertices; 16-bit indices allow 65536");
        return;
    }
    if (maxLevel > kLevelLimit)
        engine::Log::Warning("GVTrimeshData: maxLevel " + std::to_string(maxLevel) + " is held to " +
                             std::to_string(kLevelLimit));
    utilsEditor.DisplayProgressBar("Create From Mesh", "", 0.0f);
    cells.clear();
    cellsDictionary.clear();
    const std::vector<int>& source = mesh->triangles();
    // Counts triangles, three indices each; an incomplete triple at the end is dropped.
    const int n = static_cast<int>(source.size() / 3);
    engine::Log::Info("indices " + std::to_string(n));
    triangles.assign(n, Triangle{});
    vertices = mesh->vertices();
    // Starts as an inverted box, so the first triangle replaces both corners. The box is grown
    // from triangles, so vertices no triangle uses do not enlarge it.
    meshMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    meshMax = -meshMin;
    triangleIDs.clear();
    for (int j = 0; j < n; ++j) {
        Triangle& t = triangles[j];
        t.i0 = static_cast<uint16_t>(source[3 * j]);
        t.i1 = static_cast<uint16_t>(source[3 * j + 1]);
        t.i2 = static_cast<uint16_t>(source[3 * j + 2]);
        t.ComputeMinMax(*this);
        meshMin = Vector3::Min(meshMin, t.min);
        meshMax = Vector3::Max(meshMax, t.max);
        triangleIDs.push_back(j);
    }
    // Returns while cells is still empty, so a later query logs an error and gives an empty list.
    if (n > 0 && !(Finite(meshMin) && Finite(meshMax))) {
        engine::Log::Error("GVTrimeshData: mesh \"" + mesh->name + "\" has non-finite vertices");
        utilsEditor.ClearProgressBar();
        return;
    }
    size = meshMax - meshMin;
    // Needs a second pass because the level depends on the size of the whole mesh.
    for (Triangle& t : triangles) t.ComputeLevel(*this);
    cells.emplace_back(this, 0u);
    cellsDictionary[0] = 0;
    for (int i = 0; i < n; ++i) {
        utilsEditor.DisplayProgressBar("Create From Mesh",
                                       "Processing triangle " + std::to_string(i) + "/" + std::to_string(n),
                                       static_cast<float>(i) / static_cast<float>(n));
        cells[cellsDictionary[0]].AddTriangle(i);
    }
    utilsEditor.ClearProgressBar();
    // Has to follow the insertion loop, which is what gives the triangles their colours.
    if (modifyMeshColor) ColourMesh();
}

void GVTrimeshData::ColourMesh() const {
    // Each vertex takes the colour of the last triangle that uses it: with three unshared vertices per triangle in
    // triangle order that is exactly three entries per triangle; shared vertices show the cell of their last one.
    std::vector<engine::Color> colors = mesh->colors();
    // Vertices without a colour of their own start white; existing colours remain on vertices that
    // no triangle uses.
    colors.resize(mesh->vertices().size(), engine::Color(1, 1, 1, 1));
    const std::vector<int>& source = mesh->triangles();
    for (size_t j = 0; j < triangles.size(); ++j)
        for (size_t k = 0; k < 3; ++k) colors[source[3 * j + k]] = static_cast<engine::Color>(triangles[j].color);
    mesh->setColors(std::move(colors));
}

// Cells are initialised again here because their boxes depend on asset fields that may have been
// read after the cells were made.
void GVTrimeshData::OnAfterDeserialize() {
    cellsDictionary.clear();
    for (size_t p = 0; p < cells.size(); ++p) {
        cells[p].Init(this);
        cellsDictionary[cells[p].address] = static_cast<int32_t>(p);
    }
    for (Triangle& t : triangles) {
        t.ComputeMinMax(*this);
        t.ComputeLevel(*this);
    }
}

}  // namespace GV
