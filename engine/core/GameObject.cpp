/*
 * Builds scene objects, tracks whether each is active in the hierarchy, and looks them up or sends
 * them messages by name. Create() gives an object its Transform and hands ownership to Runtime;
 * Attach() adds further components. A change of active state goes through RefreshActive(), which
 * brings the components up to date through detail::UpdateComponentState. Hooks and message
 * handlers may change the very lists being walked, so the loops that call into components fix the
 * count at the start, test the index against the current size as well, and skip components no
 * longer alive.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/Scheduler.h"

namespace engine {

using detail::state;

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    detail::SceneData& scene = detail::sceneForNewObjects();
    go->sceneHandle_ = scene.handle;
    auto t = std::make_unique<Transform>();
    go->transform_ = t.get();
    t->gameObject_ = go;
    // The Transform is the first component. It is added directly and not through Attach(), so no
    // state update runs for it here.
    go->components_.push_back(std::move(t));
    Runtime::RegisterComponent(go->transform_);
    scene.roots.push_back(go->transform_);
    // Comes last: until here the local pointer owns the object. go stays valid because only the
    // ownership moves.
    Runtime::RegisterObject(std::move(owned));
    return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go = Create(std::move(name));
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

namespace {
uint64_t layerChanges = 0;
}  // namespace

uint64_t GameObject::layerChangeCount() { return layerChanges; }

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    // Setting the same layer again is not counted, so an unchanged total means setLayer() has
    // changed no layer since it was last read.
    if (layer != layer_) ++layerChanges;
    layer_ = layer;
}

Scene GameObject::scene() const { return Scene(sceneHandle_); }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || !alive()) return;
    activeSelf_ = value;
    // Under an inactive parent only the object's own flag changes: RefreshActive() finds the same
    // result as before and runs no hooks.
    RefreshActive();
}

void GameObject::RefreshActive() {
    // The whole subtree takes its new state first, so every hook that runs sees the hierarchy as it now is; then
    // the hooks run in hierarchy order.
    struct Change {
        Handle<GameObject> object;
        bool active;
    };
    std::vector<Change> changes;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->alive()) continue;
        Transform* parent = go->transform_->parent();
        bool now = go->activeSelf_ && !go->building_ && (!parent || parent->gameObject()->activeInHierarchy_);
        // A parent is handled before its children, so its flag is already the new one here. An
        // object whose result stays the same ends the walk there, since its children depend on it
        // only through this flag: if A is switched off and its child B was off already, nothing
        // below B is visited.
        if (now == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = now;
        changes.push_back({Handle<GameObject>(go), now});
        auto& children = go->transform_->children();
        // Pushed in reverse so that the first child is popped first: for children B and C, C goes
        // on the stack, then B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    // Hooks may add components or change the hierarchy: walk snapshots and re-check each object's state.
    for (auto& change : changes) {
        GameObject* go = change.object.get();
        // A hook may have switched the object back with its own SetActive(); that nested call has
        // dealt with the components, so this older change is dropped.
        if (!go || go->activeInHierarchy_ != change.active) continue;
        // Components added by a hook fall outside n; Attach() has already updated them.
        size_t n = go->components_.size();
        for (size_t i = 0; i < n && i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c->alive()) continue;
            if (!change.active)
                if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) detail::Scheduler::StopAll(mb);
            detail::UpdateComponentState(c);
            if (!go->alive() || go->activeInHierarchy_ != change.active) break;
        }
    }
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Set before registration and the state update, so that hooks run from there can reach their
    // object.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    Runtime::RegisterComponent(c);
    detail::UpdateComponentState(c);
    return c;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentType::Find(typeName);
    if (!type || !type->create) {
        Log::Error("AddComponent: no component type named '" + std::string(typeName) + "' can be added.");
        return nullptr;
    }
    return Attach(std::unique_ptr<Component>(type->create()));
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const ComponentType* type = ComponentType::Find(typeName);
    if (!type) return nullptr;
    for (auto& c : components_)
        if (c->alive() && c->type().IsSubclassOf(*type)) return c.get();
    return nullptr;
}

void GameObject::MoveToScene(int sceneHandle) {
    // Only a root can be moved, because the scene lists hold roots alone; children follow their
    // root.
    if (transform_->parent() || sceneHandle == sceneHandle_) return;
    if (auto* from = detail::scene(sceneHandle_)) std::erase(from->roots, transform_);
    detail::SceneData* to = detail::scene(sceneHandle);
    if (!to) return;
    to->roots.push_back(transform_);
    std::vector<Transform*> stack{transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->sceneHandle_ = sceneHandle;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

bool GameObject::SendTo(std::string_view method, const std::any* value) {
    bool received = false;
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->alive()) continue;
        const NamedMethod* m = c->type().FindMethod(method);
        if (!m) continue;
        // Finding the method counts as receiving, even if the argument then does not fit: that
        // gets its own error, not the one for a missing receiver.
        received = true;
        bool ok = true;
        detail::SafeCall([&] { ok = m->call(*c, value); });
        if (!ok)
            Log::Error("SendMessage " + std::string(method) + " to " + c->type().name +
                       ": the argument does not fit the method's parameter.");
    }
    return received;
}

namespace {
void ReportNoReceiver(std::string_view method, const GameObject* go, SendMessageOptions options) {
    if (options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(method) + " has no receiver! (object '" + go->name() + "')");
}
}  // namespace

void GameObject::SendMessage(std::string_view method, SendMessageOptions options) {
    if (!activeInHierarchy_ || !alive()) return;
    if (!SendTo(method, nullptr)) ReportNoReceiver(method, this, options);
}

void GameObject::SendMessage(std::string_view method, const std::any& value, SendMessageOptions options) {
    if (!activeInHierarchy_ || !alive()) return;
    if (!SendTo(method, &value)) ReportNoReceiver(method, this, options);
}

namespace {
bool Broadcast(GameObject* go, std::string_view method, const std::any* value,
               bool (*send)(GameObject*, std::string_view, const std::any*)) {
    if (!go->alive() || !go->activeInHierarchy()) return false;
    bool received = send(go, method, value);
    // auto copies the list, so a handler that moves or adds children does not disturb the loop.
    auto children = go->transform()->children();
    // The |= calls Broadcast for each live child even after one has received; a short-circuiting
    // || would stop at the first.
    for (Transform* child : children)
        if (child->alive()) received |= Broadcast(child->gameObject(), method, value, send);
    return received;
}
}  // namespace

void GameObject::BroadcastMessage(std::string_view method, SendMessageOptions options) {
    auto send = [](GameObject* g, std::string_view m, const std::any* v) { return g->SendTo(m, v); };
    if (!Broadcast(this, method, nullptr, send) && activeInHierarchy_) ReportNoReceiver(method, this, options);
}

void GameObject::BroadcastMessage(std::string_view method, const std::any& value, SendMessageOptions options) {
    auto send = [](GameObject* g, std::string_view m, const std::any* v) { return g->SendTo(m, v); };
    if (!Broadcast(this, method, &value, send) && activeInHierarchy_) ReportNoReceiver(method, this, options);
}

void GameObject::SendMessageUpwards(std::string_view method, SendMessageOptions options) {
    bool received = false;
    // Inactive objects are passed over but do not end the walk, so an active parent is still
    // reached from an inactive child. The parent is read after the call, so a handler that moves
    // the object changes the path upwards.
    for (Transform* t = transform_; t; t = t->parent())
        if (t->gameObject()->activeInHierarchy_) received |= t->gameObject()->SendTo(method, nullptr);
    if (!received) ReportNoReceiver(method, this, options);
}

namespace {
bool Searchable(const GameObject* go) {
    return go->alive() && go->activeInHierarchy() && !Runtime::isHidden(go);
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        // For "/Level/Door/Key" the front slash goes, rootName is "Level" and rest is "Door/Key".
        // "/Level" leaves rest empty, so only a root of that name matches.
        if (path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (GameObject* go : Runtime::allObjects()) {
            if (!Searchable(go) || go->transform()->parent() || go->name() != rootName) continue;
            if (rest.empty()) return go;
            // A root without an active match does not end the search; another root may have the
            // same name.
            if (Transform* t = go->transform()->Find(rest))
                if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    for (GameObject* go : Runtime::allObjects())
        if (Searchable(go) && go->name() == nameOrPath) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : Runtime::allObjects())
        if (Searchable(go) && go->tag() == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Runtime::allObjects())
        if (Searchable(go) && go->tag() == tag) out.push_back(go);
    return out;
}

}  // namespace engine

namespace engine {

void GameObject::SendTransformParentChanged() {
    if (building_ || !alive()) return;
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->alive() && c->awake()) detail::SafeCall([&] { c->OnTransformParentChanged(); });
    }
    // The whole subtree is told, since the chain of ancestors has changed for each object in it.
    auto children = transform_->children();
    for (Transform* child : children)
        if (child->alive()) child->gameObject()->SendTransformParentChanged();
}

// Tells this object's own components only; unlike the parent change, it does not go down to the
// descendants.
void GameObject::SendTransformChildrenChanged() {
    if (building_ || !alive()) return;
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->alive() && c->awake()) detail::SafeCall([&] { c->OnTransformChildrenChanged(); });
    }
}

}  // namespace engine
