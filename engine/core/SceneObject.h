#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

namespace detail {
struct Internals;
}

/// A scene object: name, tag, layer, active flag, a Transform and components. Owned by the runtime; create with
/// SceneObject::Create and remove with Object::Destroy.
class SceneObject final : public Object {
public:
    /// A new active object at the root of the active scene (or of the scene being built).
    static SceneObject* Create(std::string name = "New Game Object");
    /// A new object under `parent` (local pose identity).
    static SceneObject* Create(std::string name, Transform* parent);

    const std::string& name() const override { return name_; }
    void setName(std::string name) override { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    /// Counts the layer changes of all objects, for caches that must notice them.
    static uint64_t layerChangeCount();

    Transform* transform() const { return transform_; }
    Scene scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs OnCreate and OnEnable at once for the components that now take part; deactivating runs
    /// OnDisable and stops the routines of the object and its children.
    void SetActive(bool value);

    template <class T>
    T* AddComponent();
    /// Adds a component by registered type name; null (and an error logged) when unknown or abstract.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// Every component, the Transform first, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the method `name` on every component of this object that declares it.
    void SendByName(std::string_view method, SendOptions options = SendOptions::ReceiverRequired);
    void SendByName(std::string_view method, const std::any& value,
                    SendOptions options = SendOptions::ReceiverRequired);
    /// Like SendByName, on this object and every active descendant.
    void BroadcastByName(std::string_view method, SendOptions options = SendOptions::ReceiverRequired);
    void BroadcastByName(std::string_view method, const std::any& value,
                         SendOptions options = SendOptions::ReceiverRequired);
    /// Like SendByName, on this object and each of its ancestors.
    void SendByNameUpwards(std::string_view method,
                           SendOptions options = SendOptions::ReceiverRequired);

    /// The first active object with this name, or with this path ("Canvas/Panel/Button") from a root.
    static SceneObject* Find(std::string_view nameOrPath);
    static SceneObject* FindWithTag(std::string_view tag);
    static SceneObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

    ~SceneObject() override;

private:
    friend class Runtime;
    friend struct detail::Internals;
    friend class Transform;
    friend class Object;
    explicit SceneObject(std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    /// Moves this root object (and its subtree) to another scene.
    void MoveToScene(int sceneHandle);
    /// Recomputes activeInHierarchy for this subtree after a SetActive or SetParent, running hooks as needed.
    void RefreshActive();
    bool SendTo(std::string_view method, const std::any* value);
    /// OnParentChanged on the components of this object and its descendants.
    void SendTransformParentChanged();
    void SendTransformChildrenChanged();
    template <class T>
    static void CollectInChildren(const SceneObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool building_ = false;  ///< inside Instantiate: no hooks until the copy is complete
    int sceneHandle_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/SceneObject.inl"
