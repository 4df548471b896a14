#pragma once
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

namespace detail {
struct Internals;
}

class GameObject;
class Transform;
class Collider;
class Collision;
class RenderTexture;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

/// Base of everything attached to a game object. The hooks are called by the runtime; the order of one frame and
/// of the lifecycle is documented in Runtime.h.
class Component : public Object {
public:
    static const ComponentType& StaticType();
    virtual const ComponentType& type() const { return StaticType(); }
    /// A copy of this component for Instantiate, or null when the class cannot be copied.
    virtual Component* Clone() const = 0;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void setName(std::string name) override;
    const std::string& tag() const;
    void setTag(std::string tag);
    bool CompareTag(std::string_view tag) const;

    /// Components on the same object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    void SendMessage(std::string_view method, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(std::string_view method, const std::any& value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view method, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view method, const std::any& value,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    /// True for components that take part in the frame: a disabled Behaviour reads false.
    virtual bool isEnabledForLifecycle() const { return true; }
    /// Awake has run.
    bool awake() const { return awakeCalled_; }
    /// OnEnable has run and OnDisable has not run since.
    bool enabledInLifecycle() const { return enabledState_; }

    // Hooks. Default: nothing.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnWillRenderObject() {}
    virtual void OnPreRender() {}
    virtual void OnRenderImage(RenderTexture* /*source*/, RenderTexture* /*destination*/) {}
    virtual void OnPostRender() {}
    /// True when the class overrides OnRenderImage (it then takes part in its camera's image-effect chain).
    virtual bool hasRenderImage() const { return false; }
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*pause*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;
    /// A copy for Instantiate: a new object, not yet attached, no hook run.
    Component(const Component& source);

private:
    friend class GameObject;
    friend class Runtime;
    friend struct detail::Internals;
    GameObject* gameObject_ = nullptr;
    bool awakeCalled_ = false;
    bool enabledState_ = false;
    bool startQueued_ = false;
    bool startCalled_ = false;
    bool destroying_ = false;
    int registryIndex_ = -1;
};

}  // namespace engine

// Template members are defined in GameObject.inl (include GameObject.h to use them).
