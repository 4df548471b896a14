#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;

/// One asset taken from an asset bundle: a name, a type name and its data. A template asset holds the name of
/// a registered object template, a scene asset the name of a registered scene; nothing in a bundle is code.
class BundleAsset {
public:
    // The type names the runtime knows; a bundle may carry others (data assets of the subsystems).
    static constexpr std::string_view kText = "TextAsset";
    static constexpr std::string_view kData = "Data";
    static constexpr std::string_view kTemplate = "SceneObject";
    static constexpr std::string_view kScene = "Scene";
    static constexpr std::string_view kTexture = "Texture2D";
    static constexpr std::string_view kMaterial = "Material";
    static constexpr std::string_view kFont = "Font";

    BundleAsset(std::string name, std::string type, std::string payload)
        : name_(std::move(name)), type_(std::move(type)), payload_(std::move(payload)) {}

    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    /// The asset's data: the text of a text asset, the bytes of a data asset, the template's name.
    const std::string& text() const { return payload_; }
    bool Is(std::string_view type) const { return type.empty() || type_ == type; }
    bool isTemplate() const { return type_ == kTemplate; }
    /// False once its bundle was unloaded together with the objects loaded from it.
    bool valid() const { return valid_; }

    /// The template's original (null, with an error logged, when this is no template or it is not registered).
    SceneObject* templateOriginal() const;
    /// A copy of the template at the root of the active scene, or under `parent`; null as above.
    SceneObject* Instantiate(Transform* parent = nullptr) const;

private:
    friend class AssetBundle;
    std::string name_;
    std::string type_;
    std::string payload_;
    bool valid_ = true;
};

using BundleAssetPtr = std::shared_ptr<BundleAsset>;

}  // namespace engine
