#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "physics/dynamics/IGVUtilsEditor.h"

namespace GV {

/// Editor services backed by a folder: the project path "assets/a/b.asset" is the file a/b.asset under the asset
/// root. Path components match existing files and folders whatever their case, and a path that would leave the
/// root (absolute, "..", or through a link pointing outside) is refused with an error. Assets are written through
/// the codec registered for their type; an asset created or loaded once is the same object at every later load.
class GVFolderUtilsEditor : public IGVUtilsEditor {
public:
    /// What the progress display shows; absent while it is cleared.
    struct Progress {
        std::string title;
        std::string info;
        float progress = 0.0f;
    };

    explicit GVFolderUtilsEditor(std::filesystem::path assetRoot);

    using IGVUtilsEditor::CreateAsset;
    using IGVUtilsEditor::LoadAssetAtPath;
    using IGVUtilsEditor::SetDirty;

    /// How assets of type T are written to and read from their files.
    template <class T>
    void RegisterAssetType(std::function<std::string(const T&)> write,
                           std::function<std::shared_ptr<T>(const std::string&)> read) {
        codecs_[typeid(T)] = {[write](const void* asset) { return write(*static_cast<const T*>(asset)); },
                              [read](const std::string& bytes) { return std::shared_ptr<void>(read(bytes)); }};
    }

    /// The file a project path names, or nothing (with the error logged) when it would leave the asset root.
    std::optional<std::filesystem::path> Resolve(std::string_view projectPath) const;
    const std::optional<Progress>& progress() const { return progress_; }

    void DisplayProgressBar(std::string_view title, std::string_view info, float progress) override;
    void ClearProgressBar() override;

protected:
    std::shared_ptr<void> LoadAssetAtPath(std::string_view path, std::type_index type) override;
    void SetDirty(const AssetRef& asset) override;
    void CreateAsset(const AssetRef& asset, std::string_view path) override;

private:
    struct Codec {
        std::function<std::string(const void*)> write;
        std::function<std::shared_ptr<void>(const std::string&)> read;
    };
    struct Stored {
        AssetRef asset;
        std::filesystem::path file;
    };

    bool Write(const AssetRef& asset, const std::filesystem::path& file) const;

    std::filesystem::path root_;
    std::map<std::type_index, Codec> codecs_;
    /// Keyed by the lower-case file path relative to the root.
    std::map<std::string, Stored> assets_;
    std::optional<Progress> progress_;
};

}  // namespace GV
