#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace GV {

/// The scene editor's asset storage and progress display, as the engine's asset builders see them. Builders are
/// handed an implementation per call and keep none; at run time there is none.
class IGVUtilsEditor {
public:
    /// An asset object of any type, with the type it was stored as.
    struct AssetRef {
        std::shared_ptr<void> object;
        std::type_index type = typeid(void);
    };

    virtual ~IGVUtilsEditor() = default;

    /// The asset of type T stored at the project path, or null when there is none.
    template <class T>
    std::shared_ptr<T> LoadAssetAtPath(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAssetAtPath(path, typeid(T)));
    }
    /// Saves the asset with its new contents.
    template <class T>
    void SetDirty(const std::shared_ptr<T>& asset) {
        SetDirty(AssetRef{asset, typeid(T)});
    }
    /// Stores a new asset at the project path; LoadAssetAtPath of that path returns it from then on.
    template <class T>
    void CreateAsset(const std::shared_ptr<T>& asset, std::string_view path) {
        CreateAsset(AssetRef{asset, typeid(T)}, path);
    }

    /// Shows or updates the modal progress display; progress runs from 0 to 1.
    virtual void DisplayProgressBar(std::string_view title, std::string_view info, float progress) = 0;
    virtual void ClearProgressBar() = 0;

protected:
    /// Null, or an object of exactly `type`.
    virtual std::shared_ptr<void> LoadAssetAtPath(std::string_view path, std::type_index type) = 0;
    virtual void SetDirty(const AssetRef& asset) = 0;
    virtual void CreateAsset(const AssetRef& asset, std::string_view path) = 0;
};

}  // namespace GV
