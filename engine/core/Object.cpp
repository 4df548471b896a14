/*
 * Gives objects their identity, queues their destruction and copies whole hierarchies. The
 * Instantiate overloads all end in the last one, which works in passes: it copies the scene
 * objects, clones their components while recording handles, redirects those handles, and activates
 * the result last. A map from each original to its copy links the passes.
 */
#include "engine/core/Object.h"

#include <unordered_map>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {


namespace {
int nextObjectId = 1;

using CopyMap = std::unordered_map<const Object*, Object*>;

// Copies a single scene object, without children or further components. The Transform is entered
// in the map here because the new object already has one and the later component pass skips
// Transforms.
SceneObject* CopyTree(const SceneObject* src, CopyMap& map) {
    SceneObject* go = SceneObject::Create(src->name());
    go->setTag(src->tag());
    go->setLayer(src->layer());
    map[src] = go;
    map[src->transform()] = go->transform();
    Transform* t = go->transform();
    t->setLocalPosition(src->transform()->localPosition());
    t->setLocalRotation(src->transform()->localRotation());
    t->setLocalScale(src->transform()->localScale());
    return go;
}

}  // namespace

Object::Object() : id_(nextObjectId++), life_(std::make_shared<LifeToken>()) {}

// Delegating gives the copy its own life token. With a shared token, destroying one object would
// mark the other dead as well.
Object::Object(const Object&) : Object() {}

void Object::Destroy(Object* obj, float delay) {
    if (!IsAlive(obj)) return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying the Transform component is not allowed: destroy its scene object instead.");
        return;
    }
    // The queue holds a handle, whose life token shows if the object has died before its time
    // comes. Negative delays count as 0, so a delay of -1 at time 5 is due at 5.
    detail::state().destroys.push_back({Handle<Object>(obj), Time::timeAsDouble() + std::max(delay, 0.0f)});
}

void Object::KeepAcrossScenes(Object* obj) {
    if (!IsAlive(obj)) return;
    SceneObject* go = dynamic_cast<SceneObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->sceneObject();
    if (!go) return;
    // For a nested object it is the topmost ancestor that changes scene.
    Transform* root = go->transform()->root();
    root->sceneObject()->MoveToScene(detail::persistentScene().handle);
}

SceneObject* Object::Instantiate(const SceneObject* original) {
    if (!IsAlive(original)) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    return Instantiate(original, original->transform()->position(), original->transform()->rotation());
}

SceneObject* Object::Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays) {
    if (!IsAlive(original)) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    SceneObject* copy;
    // A missing parent also takes this branch, so the copy gets the original's world pose even
    // when the original sits under a parent.
    if (worldPositionStays || !parent) {
        copy = Instantiate(original, original->transform()->position(), original->transform()->rotation(), parent);
    } else {
        // The pose passed here is a placeholder. The original's local values replace it below, so
        // local (1, 0, 0) stays (1, 0, 0) relative to the new parent.
        copy = Instantiate(original, Vector3::zero, Quaternion::identity, parent);
        if (copy) {
            copy->transform()->setLocalPosition(original->transform()->localPosition());
            copy->transform()->setLocalRotation(original->transform()->localRotation());
        }
    }
    return copy;
}

SceneObject* Object::Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
    if (!IsAlive(original)) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    // Build the whole copy with hooks held back, so that no OnCreate sees a half-made object, and record every handle
    // copied on the way so that handles into the original can be pointed at the copy.
    CopyMap map;
    std::vector<detail::HandleRemap::Slot> slots;
    std::vector<SceneObject*> made;
    struct Pending {
        const SceneObject* src;
        SceneObject* dst;
    };
    std::vector<Pending> stack;

    SceneObject* root = CopyTree(original, map);
    root->building_ = true;
    root->RefreshActive();
    made.push_back(root);
    stack.push_back({original, root});
    // Entries appended in the loop are visited later, which gives breadth-first order: a root with
    // children A and B, where A has child C, yields root, A, B, C. Entries are reached by index
    // because push_back may reallocate the vector.
    for (size_t i = 0; i < stack.size(); ++i) {
        for (Transform* childT : stack[i].src->transform()->children()) {
            SceneObject* child = CopyTree(childT->sceneObject(), map);
            child->building_ = true;
            child->transform()->SetParent(stack[i].dst->transform(), false);
            // The flag is written directly, and the refresh at the end applies it once the tree is
            // complete.
            child->activeSelf_ = childT->sceneObject()->activeSelf();
            made.push_back(child);
            stack.push_back({childT->sceneObject(), child});
        }
    }
    root->activeSelf_ = original->activeSelf();

    detail::HandleRemap::active = &slots;
    for (auto& p : stack) {
        for (auto& c : p.src->components()) {
            // Destroyed components can still be listed, since their memory is released later than
            // they die.
            if (!c->alive() || dynamic_cast<const Transform*>(c.get())) continue;
            Component* copy = c->Clone();
            if (!copy) {
                Log::Error("Instantiate: " + c->type().name + " on '" + p.src->name() + "' cannot be copied.");
                continue;
            }
            map[c.get()] = copy;
            p.dst->Attach(std::unique_ptr<Component>(copy));
        }
    }
    // This must be reset before `slots` goes out of scope, or later handle copies would write
    // through a dangling pointer.
    detail::HandleRemap::active = nullptr;
    // Redirecting waits until every component is cloned, because a handle may refer to one copied
    // after it. Targets not in the map, such as objects outside the tree or components that could
    // not be cloned, are left as they were.
    for (auto& slot : slots) {
        auto it = map.find(*slot.target);
        if (it == map.end()) continue;
        *slot.target = it->second;
        *slot.life = it->second->lifeToken();
    }

    root->setName(original->name() + "(Clone)");
    // The parent comes before the pose, because the pose is given in world space.
    if (parent) root->transform()->SetParent(parent, false);
    root->transform()->SetPositionAndRotation(position, rotation);
    // All objects are released before the single refresh, so hooks run on a tree that is already
    // complete, named and placed.
    for (SceneObject* go : made) go->building_ = false;
    root->RefreshActive();
    return root;
}

}  // namespace engine
