/*
 * Builds scene objects, keeps their active state in step with the hierarchy, attaches components,
 * and looks objects up or calls methods on them by name. Create hands the new object to the
 * Runtime, so callers hold plain pointers. A change of active state passes through RefreshActive,
 * which settles the flags of a subtree before component hooks run, and the by-name sends end in
 * SendTo. Hooks and called methods may add components or reshape the hierarchy, so component loops
 * go by index up to a count taken at the start, and child lists are copied before methods are sent
 * down them.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/Scheduler.h"

namespace engine {

using detail::state;

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* go = owned.get();
    detail::SceneData& scene = detail::sceneForNewObjects();
    go->sceneHandle_ = scene.handle;
    auto t = std::make_unique<Transform>();
    // `transform_` is a plain pointer to the component that `components_` owns. It has to be taken
    // here, because `t` is null once it has been moved into the vector.
    go->transform_ = t.get();
    t->sceneObject_ = go;
    t->runtimeOwned_ = t->type().runtimeOwned;
    go->components_.push_back(std::move(t));
    Runtime::RegisterComponent(go->transform_);
    scene.roots.push_back(go->transform_);
    // Ownership leaves this function here, after the scene handle, Transform and root entry are in
    // place, so the Runtime receives a complete object.
    Runtime::RegisterObject(std::move(owned));
    return go;
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    SceneObject* go = Create(std::move(name));
    // The object starts as a root and is then reparented; with a null parent it simply stays a
    // root.
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

namespace {
uint64_t layerChanges = 0;
}  // namespace

uint64_t SceneObject::layerChangeCount() { return layerChanges; }

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A scene object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    // Setting the layer an object already has does not count, so a cache that compares
    // layerChangeCount is not refreshed for nothing.
    if (layer != layer_) ++layerChanges;
    layer_ = layer;
}

Scene SceneObject::scene() const { return Scene(sceneHandle_); }

void SceneObject::SetActive(bool value) {
    // This compares the object's own flag, not the one in the hierarchy. Under an inactive parent
    // SetActive(true) still records the flag, and RefreshActive then finds nothing to change and
    // runs no hooks.
    if (activeSelf_ == value || !alive()) return;
    activeSelf_ = value;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    // The whole subtree takes its new state first, so every hook that runs sees the hierarchy as it now is; then
    // the hooks run in hierarchy order.
    struct Change {
        // A handle, because a hook run for an earlier change may destroy an object that comes
        // later in the list.
        Handle<SceneObject> object;
        bool active;
    };
    std::vector<Change> changes;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* go = stack.back();
        stack.pop_back();
        if (!go->alive()) continue;
        Transform* parent = go->transform_->parent();
        // Children are pushed after their parent has been updated, so the parent's flag read here
        // is already the new one. An object still being built counts as inactive, which holds its
        // hooks back.
        bool now = go->activeSelf_ && !go->building_ && (!parent || parent->sceneObject()->activeInHierarchy_);
        // Descendants depend on this flag, so if it stays the same the subtree can be skipped.
        // Example: when A is deactivated and its child B was already switched off, B and the
        // objects under it are left alone.
        if (now == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = now;
        changes.push_back({Handle<SceneObject>(go), now});
        auto& children = go->transform_->children();
        // Pushed in reverse so the first child is popped first, which puts `changes` in hierarchy
        // order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->sceneObject());
    }
    // Hooks may add components or change the hierarchy: walk snapshots and re-check each object's state.
    for (auto& change : changes) {
        SceneObject* go = change.object.get();
        // A hook may have flipped the state again. If OnEnable on a parent deactivates that
        // parent, the nested RefreshActive handles the subtree, and the outer entries that still
        // say active are skipped here.
        if (!go || go->activeInHierarchy_ != change.active) continue;
        size_t n = go->components_.size();
        // Components added by a hook lie past `n` and had their state updated by Attach. The
        // second bound covers a list that has become shorter.
        for (size_t i = 0; i < n && i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c->alive()) continue;
            // Routines stop before the component's state is updated, so their waiting frames are
            // destroyed before its hooks run.
            if (!change.active)
                if (auto* mb = dynamic_cast<Behaviour*>(c)) detail::Scheduler::StopAll(mb);
            detail::UpdateComponentState(c);
            if (!go->alive() || go->activeInHierarchy_ != change.active) break;
        }
    }
}

// The owner link, the list entry and the registration must be in place before
// UpdateComponentState, since that may run the component's first hooks inside this call and they
// can already look up sibling components.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->sceneObject_ = this;
    c->runtimeOwned_ = c->type().runtimeOwned;
    components_.push_back(std::move(component));
    Runtime::RegisterComponent(c);
    detail::UpdateComponentState(c);
    return c;
}

Component* SceneObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentType::Find(typeName);
    if (!type || !type->create) {
        Log::Error("AddComponent: no component type named '" + std::string(typeName) + "' can be added.");
        return nullptr;
    }
    return Attach(std::unique_ptr<Component>(type->create()));
}

// Matches the named type and types derived from it; the component added first wins.
Component* SceneObject::GetComponent(std::string_view typeName) const {
    const ComponentType* type = ComponentType::Find(typeName);
    if (!type) return nullptr;
    for (auto& c : components_)
        if (c->alive() && c->type().IsSubclassOf(*type)) return c.get();
    return nullptr;
}

void SceneObject::MoveToScene(int sceneHandle) {
    if (transform_->parent() || sceneHandle == sceneHandle_) return;
    if (auto* from = detail::scene(sceneHandle_)) std::erase(from->roots, transform_);
    detail::SceneData* to = detail::scene(sceneHandle);
    if (!to) return;
    to->roots.push_back(transform_);
    // A scene lists just its roots, but each object stores its own scene handle, so the handle is
    // rewritten through the whole subtree.
    std::vector<Transform*> stack{transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->sceneObject()->sceneHandle_ = sceneHandle;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

// Returns true once a live component declares the method, even if the argument does not fit. That
// case logs its own error here, so the caller does not also report a missing receiver.
bool SceneObject::SendTo(std::string_view method, const std::any* value) {
    bool received = false;
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->alive()) continue;
        const NamedMethod* m = c->type().FindMethod(method);
        if (!m) continue;
        received = true;
        // Starts as true so that a call which ends without giving a result is not reported as an
        // argument mismatch.
        bool ok = true;
        detail::SafeCall([&] { ok = m->call(*c, value); });
        if (!ok)
            Log::Error("SendByName " + std::string(method) + " to " + c->type().name +
                       ": the argument does not fit the method's parameter.");
    }
    return received;
}

namespace {
void ReportNoReceiver(std::string_view method, const SceneObject* go, SendOptions options) {
    if (options == SendOptions::ReceiverRequired)
        Log::Error("SendByName " + std::string(method) + " has no receiver! (object '" + go->name() + "')");
}
}  // namespace

void SceneObject::SendByName(std::string_view method, SendOptions options) {
    if (!activeInHierarchy_ || !alive()) return;
    if (!SendTo(method, nullptr)) ReportNoReceiver(method, this, options);
}

void SceneObject::SendByName(std::string_view method, const std::any& value, SendOptions options) {
    if (!activeInHierarchy_ || !alive()) return;
    if (!SendTo(method, &value)) ReportNoReceiver(method, this, options);
}

namespace {
// Visits the object first, then its children depth first; an inactive object cuts off its whole
// subtree. `send` is passed in because SendTo is private: this free function cannot name it, but a
// lambda written inside a member function can.
bool Broadcast(SceneObject* go, std::string_view method, const std::any* value,
               bool (*send)(SceneObject*, std::string_view, const std::any*)) {
    if (!go->alive() || !go->activeInHierarchy()) return false;
    bool received = send(go, method, value);
    // A copy, because a called method may reparent or add children while the loop runs.
    auto children = go->transform()->children();
    for (Transform* child : children)
        if (child->alive()) received |= Broadcast(child->sceneObject(), method, value, send);
    return received;
}
}  // namespace

void SceneObject::BroadcastByName(std::string_view method, SendOptions options) {
    auto send = [](SceneObject* g, std::string_view m, const std::any* v) { return g->SendTo(m, v); };
    // Broadcast also returns false for an inactive object, so the flag is tested again to keep
    // that case silent.
    if (!Broadcast(this, method, nullptr, send) && activeInHierarchy_) ReportNoReceiver(method, this, options);
}

void SceneObject::BroadcastByName(std::string_view method, const std::any& value, SendOptions options) {
    auto send = [](SceneObject* g, std::string_view m, const std::any* v) { return g->SendTo(m, v); };
    if (!Broadcast(this, method, &value, send) && activeInHierarchy_) ReportNoReceiver(method, this, options);
}

void SceneObject::SendByNameUpwards(std::string_view method, SendOptions options) {
    bool received = false;
    // An inactive ancestor is skipped but does not end the walk, so active objects above it can
    // still receive the call. The next parent is read after the call, so a receiver that reparents
    // its object changes the path.
    for (Transform* t = transform_; t; t = t->parent())
        if (t->sceneObject()->activeInHierarchy_) received |= t->sceneObject()->SendTo(method, nullptr);
    if (!received) ReportNoReceiver(method, this, options);
}

namespace {
bool Searchable(const SceneObject* go) {
    return go->alive() && go->activeInHierarchy() && !Runtime::isHidden(go);
}
}  // namespace

// An argument with a slash is taken as a path from a root, anything else as a plain name at any
// depth. For "/Canvas/Panel/Button" the leading slash is dropped, `rootName` is "Canvas" and
// `rest` is "Panel/Button". "/Canvas" leaves `rest` empty and so matches roots alone.
SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (SceneObject* go : Runtime::allObjects()) {
            if (!Searchable(go) || go->transform()->parent() || go->name() != rootName) continue;
            if (rest.empty()) return go;
            // If the path does not lead to an active object under this root, the search goes on,
            // since another root may have the same name.
            if (Transform* t = go->transform()->Find(rest))
                if (t->sceneObject()->activeInHierarchy()) return t->sceneObject();
        }
        return nullptr;
    }
    for (SceneObject* go : Runtime::allObjects())
        if (Searchable(go) && go->name() == nameOrPath) return go;
    return nullptr;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    for (SceneObject* go : Runtime::allObjects())
        if (Searchable(go) && go->tag() == tag) return go;
    return nullptr;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (SceneObject* go : Runtime::allObjects())
        if (Searchable(go) && go->tag() == tag) out.push_back(go);
    return out;
}

}  // namespace engine

namespace engine {

// Tells this object's components and then its descendants, as a new parent affects the whole
// subtree. Objects being built are skipped together with their children, and components whose
// creation has not run yet get no call.
void SceneObject::SendTransformParentChanged() {
    if (building_ || !alive()) return;
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->alive() && c->created()) detail::SafeCall([&] { c->OnParentChanged(); });
    }
    auto children = transform_->children();
    for (Transform* child : children)
        if (child->alive()) child->sceneObject()->SendTransformParentChanged();
}

// Unlike the parent notice, this one stays on the object itself, whose own child list is what
// changed.
void SceneObject::SendTransformChildrenChanged() {
    if (building_ || !alive()) return;
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->alive() && c->created()) detail::SafeCall([&] { c->OnChildrenChanged(); });
    }
}

}  // namespace engine
