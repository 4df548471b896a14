#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace GV {

class GVFolderUtilsEditor;

/// A platform mesh split into submeshes, each a list of index triples drawn with its own material. The base
/// mesh's triangles are every submesh's in submesh order, so whatever reads the plain mesh sees them all.
class GVMesh : public engine::Mesh {
public:
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    /// Grows with empty submeshes or drops the last ones.
    void setSubMeshCount(int count);
    /// Replaces the triangles of one submesh; refused (error logged) for a submesh that does not exist or for
    /// triangles the base mesh refuses.
    void SetTriangles(std::vector<int> triangles, int subMesh);
    /// Empty for a submesh that does not exist.
    const std::vector<int>& GetTriangles(int subMesh) const;

    /// The stored form: vertices, normals, texture coordinates and submeshes, floats written exactly.
    std::string Store() const;
    /// Null (with the reason logged) when the text is not a well-formed stored mesh.
    static std::shared_ptr<GVMesh> Restore(std::string_view text);
    /// Lets the editor store and load meshes in files.
    static void RegisterAssetType(GVFolderUtilsEditor& editor);

private:
    std::vector<std::vector<int>> subMeshes_;
};

}  // namespace GV
