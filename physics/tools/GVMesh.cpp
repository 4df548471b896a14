/*
 * Keeps a mesh's triangles twice, per submesh and joined in the base mesh, and turns the whole
 * into text and back. Each change to the submeshes rebuilds the joined list from them. Restore
 * reads the lists in the order Store writes them, checks them before it builds on them, then fills
 * the mesh through the same setters.
 */
#include "physics/tools/GVMesh.h"

#include <cstdio>
#include <sstream>

#include "engine/core/Log.h"
#include "physics/dynamics/GVFolderUtilsEditor.h"

namespace GV {

using engine::Vector2;
using engine::Vector3;

// A negative count means 0. The joined list is rebuilt because dropped submeshes must take their
// triangles out of it too.
void GVMesh::setSubMeshCount(int count) {
    subMeshes_.resize(count < 0 ? 0 : static_cast<size_t>(count));
    std::vector<int> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    setTriangles(std::move(all));
}

void GVMesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        engine::Log::Error("GVMesh " + name + ": no submesh " + std::to_string(subMesh));
        return;
    }
    // All indices are checked before anything is stored, so a refused list leaves the old
    // triangles in place. The vertices must therefore be set first; an empty list passes and
    // clears the submesh.
    bool valid = triangles.size() % 3 == 0;
    for (int i : triangles) valid = valid && i >= 0 && i < vertexCount();
    if (!valid) {
        engine::Log::Error("GVMesh " + name + ": submesh " + std::to_string(subMesh) +
                           " refused: its indices are not whole triangles over the vertices");
        return;
    }
    subMeshes_[subMesh] = std::move(triangles);
    std::vector<int> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    setTriangles(std::move(all));
}

const std::vector<int>& GVMesh::GetTriangles(int subMesh) const {
    static const std::vector<int> none;
    return subMesh >= 0 && subMesh < subMeshCount() ? subMeshes_[subMesh] : none;
}

namespace {

// Nine significant digits bring a finite float back unchanged: 0.1f is written as 0.100000001.
void Put(std::ostringstream& out, float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %.9g", static_cast<double>(f));
    out << buf;
}

template <class T, class Read>
bool ReadList(std::istringstream& in, const char* tag, std::vector<T>& out, Read read) {
    std::string word;
    size_t count = 0;
    // The count is capped at 1 << 26, or 67,108,864, so a damaged number beyond that fails before
    // memory is asked for it.
    if (!(in >> word >> count) || word != tag || count > (1u << 26)) return false;
    out.resize(count);
    for (auto& item : out)
        if (!read(in, item)) return false;
    return true;
}

}  // namespace

std::string GVMesh::Store() const {
    std::ostringstream out;
    // The name's length goes before it, so that a name with spaces or line breaks can be read back
    // whole.
    out << "GVMesh 1\nname " << name.size() << ' ' << name << "\nvertices " << vertices().size() << '\n';
    for (const Vector3& v : vertices()) Put(out, v.x), Put(out, v.y), Put(out, v.z), out << '\n';
    out << "normals " << normals().size() << '\n';
    for (const Vector3& n : normals()) Put(out, n.x), Put(out, n.y), Put(out, n.z), out << '\n';
    out << "uv " << uv().size() << '\n';
    for (const Vector2& t : uv()) Put(out, t.x), Put(out, t.y), out << '\n';
    out << "submeshes " << subMeshes_.size() << '\n';
    for (const auto& s : subMeshes_) {
        out << s.size();
        for (int i : s) out << ' ' << i;
        out << '\n';
    }
    return out.str();
}

std::shared_ptr<GVMesh> GVMesh::Restore(std::string_view text) {
    std::istringstream in{std::string(text)};
    auto fail = [](const char* why) {
        engine::Log::Error(std::string("Stored mesh is not readable: ") + why);
        return nullptr;
    };
    std::string word;
    int version = 0;
    size_t nameLength = 0;
    if (!(in >> word >> version) || word != "GVMesh" || version != 1) return fail("no header");
    if (!(in >> word >> nameLength) || word != "name" || nameLength > 4096) return fail("no name");
    auto mesh = std::make_shared<GVMesh>();
    mesh->name.resize(nameLength);
    // Skips the one space after the length, which read() would otherwise take as the name's first
    // character.
    in.get();
    if (!in.read(mesh->name.data(), static_cast<std::streamsize>(nameLength))) return fail("no name");
    auto vec3 = [](std::istringstream& s, Vector3& v) { return static_cast<bool>(s >> v.x >> v.y >> v.z); };
    auto vec2 = [](std::istringstream& s, Vector2& v) { return static_cast<bool>(s >> v.x >> v.y); };
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::vector<int>> subMeshes;
    auto indices = [](std::istringstream& s, std::vector<int>& list) {
        size_t count = 0;
        if (!(s >> count) || count > (1u << 26)) return false;
        list.resize(count);
        for (int& i : list)
            if (!(s >> i)) return false;
        return true;
    };
    if (!ReadList(in, "vertices", vertices, vec3) || !ReadList(in, "normals", normals, vec3) ||
        !ReadList(in, "uv", uv, vec2) || !ReadList(in, "submeshes", subMeshes, indices))
        return fail("truncated or malformed lists");
    if ((!normals.empty() && normals.size() != vertices.size()) || (!uv.empty() && uv.size() != vertices.size()))
        return fail("attribute counts differ from the vertex count");
    // Checked here because SetTriangles would only log a bad list and go on, leaving that submesh
    // empty.
    for (const auto& s : subMeshes) {
        if (s.size() % 3 != 0) return fail("a submesh's index count is not a multiple of 3");
        for (int i : s)
            if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return fail("an index names no vertex");
    }
    // Vertices go first and the submesh count before the lists, since SetTriangles refuses indices
    // beyond the vertices and submeshes beyond the count. Lists 0 1 2 and 2 1 3 end up joined as 0
    // 1 2 2 1 3.
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUV(std::move(uv));
    mesh->setSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t i = 0; i < subMeshes.size(); ++i) mesh->SetTriangles(std::move(subMeshes[i]), static_cast<int>(i));
    return mesh;
}

void GVMesh::RegisterAssetType(GVFolderUtilsEditor& editor) {
    editor.RegisterAssetType<GVMesh>([](const GVMesh& mesh) { return mesh.Store(); },
                                     [](const std::string& bytes) { return Restore(bytes); });
}

}  // namespace GV
