#pragma once
// Template members of SceneObject and Component; included at the end of SceneObject.h.
#include <tuple>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
template <class T>
concept HasRequiredComponents = requires { typename T::RequiredComponents; };

template <class Tuple>
struct AddRequired;
template <class... R>
struct AddRequired<std::tuple<R...>> {
    static void To(SceneObject* go) { ((go->GetComponent<R>() ? void() : void(go->AddComponent<R>())), ...); }
};
}  // namespace detail

template <class T>
T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component class");
    if constexpr (detail::HasRequiredComponents<T>) detail::AddRequired<typename T::RequiredComponents>::To(this);
    T::StaticType();  // a class added once is known by name from then on
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T())));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::CollectInChildren(const SceneObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    if (!includeInactive && !go->activeInHierarchy()) return;
    for (auto& c : go->components_) {
        if (!c->alive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : go->transform()->children()) {
        CollectInChildren(child->sceneObject(), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(this, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(this, includeInactive, out, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform(); t; t = t->parent()) {
        SceneObject* go = t->sceneObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return sceneObject_ ? sceneObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return sceneObject_ ? sceneObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return sceneObject_ ? sceneObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return sceneObject_ ? sceneObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return sceneObject_ ? sceneObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace engine

namespace engine {

template <class T>
T* Object::FindFirst(bool includeInactive) {
    for (SceneObject* go : Runtime::allObjects()) {
        if (!go->alive() || Runtime::isHidden(go) || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::FindAll(bool includeInactive) {
    std::vector<T*> out;
    for (SceneObject* go : Runtime::allObjects()) {
        if (!go->alive() || Runtime::isHidden(go) || (!includeInactive && !go->activeInHierarchy())) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

}  // namespace engine
