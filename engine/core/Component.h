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

class SceneObject;
class Transform;
class Collider;
class Collision;
class RenderTexture;

enum class SendOptions { ReceiverRequired, ReceiverOptional };

/// Base of everything attached to a scene object. The hooks are called by the runtime; the order of one frame and
/// of the lifecycle is documented in Runtime.h.
class Component : public Object {
public:
    static const ComponentType& StaticType();
    virtual const ComponentType& type() const { return StaticType(); }
    /// A copy of this component for Instantiate, or null when the class cannot be copied.
    virtual Component* Clone() const = 0;

    SceneObject* sceneObject() const { return sceneObject_; }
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

    void SendByName(std::string_view method, SendOptions options = SendOptions::ReceiverRequired);
    void SendByName(std::string_view method, const std::any& value,
                    SendOptions options = SendOptions::ReceiverRequired);
    void BroadcastByName(std::string_view method, SendOptions options = SendOptions::ReceiverRequired);
    void BroadcastByName(std::string_view method, const std::any& value,
                         SendOptions options = SendOptions::ReceiverRequired);

    /// True for components that take part in the frame: a disabled Behaviour reads false.
    virtual bool isEnabledForLifecycle() const { return true; }
    /// OnCreate has run.
    bool created() const { return createCalled_; }
    /// type().runtimeOwned, kept by the component itself from its attachment on, for walks over many components.
    bool runtimeOwned() const { return runtimeOwned_; }
    /// OnEnable has run and OnDisable has not run since.
    bool enabledInLifecycle() const { return enabledState_; }

    // Hooks. Default: nothing.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnGuiPass() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnBeforeRender() {}
    virtual void OnCameraBegin() {}
    virtual void OnImageRendered(RenderTexture* /*source*/, RenderTexture* /*destination*/) {}
    virtual void OnCameraEnd() {}
    /// True when the class overrides OnImageRendered (it then takes part in its camera's image-effect chain).
    virtual bool hasImageRendered() const { return false; }
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}
    virtual void OnFocus(bool /*focus*/) {}
    virtual void OnPause(bool /*pause*/) {}
    virtual void OnQuit() {}

protected:
    Component() = default;
    /// A copy for Instantiate: a new object, not yet attached, no hook run.
    Component(const Component& source);

private:
    friend class SceneObject;
    friend class Runtime;
    friend struct detail::Internals;
    SceneObject* sceneObject_ = nullptr;
    bool createCalled_ = false;
    bool enabledState_ = false;
    bool firstFrameQueued_ = false;
    bool firstFrameCalled_ = false;
    bool destroying_ = false;
    bool runtimeOwned_ = false;
    int registryIndex_ = -1;
};

}  // namespace engine

// Template members are defined in SceneObject.inl (include SceneObject.h to use them).
