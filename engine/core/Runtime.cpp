/*
 * Drives the frame loop and carries objects and components from registration to freeing, over one
 * shared RuntimeState. Passes walk the component registry by index, so hooks may add or destroy
 * components meanwhile: additions wait for a later pass, and destroyed entries become null.
 * Destroying an object runs its hooks, unlinks it and marks it dead at once, but its memory stays
 * in the graveyard until Sweep. Deferred work is queued as handles, and an entry whose handle
 * yields null is skipped. Shutdown and Reset destroy through the same path as a running frame.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {

RuntimeState& state() {
    static RuntimeState s;
    return s;
}

// Null for an unknown handle. Handles start at 1, so 0 stands for no scene. The map doesn't move
// its nodes, so the pointer holds until that scene is erased.
SceneData* scene(int handle) {
    auto it = state().scenes.find(handle);
    return it == state().scenes.end() ? nullptr : &it->second;
}

// Handles only count up, and Reset leaves the counter alone, so a Scene kept from before an unload
// or a Reset doesn't match a newer scene.
int CreateScene(std::string name, int buildIndex) {
    int handle = state().nextSceneHandle++;
    SceneData& d = state().scenes[handle];
    d.handle = handle;
    d.name = std::move(name);
    d.buildIndex = buildIndex;
    return handle;
}

// The scene being built comes first, then the active one. The handle of an erased scene finds
// nothing and falls through to a new "Main".
SceneData& sceneForNewObjects() {
    auto& s = state();
    if (SceneData* d = scene(s.buildingScene)) return *d;
    if (SceneData* d = scene(s.activeScene)) return *d;
    s.activeScene = CreateScene("Main", -1);
    return *scene(s.activeScene);
}

// The persistent flag, not the name, is what keeps this scene through a Single load and
// UnloadScene.
SceneData& persistentScene() {
    auto& s = state();
    if (!scene(s.persistentScene)) {
        s.persistentScene = CreateScene("KeepAcrossScenes", -1);
        scene(s.persistentScene)->persistent = true;
    }
    return *scene(s.persistentScene);
}

SceneData& hiddenScene() {
    auto& s = state();
    if (!scene(s.hiddenScene)) {
        s.hiddenScene = CreateScene("Templates", -1);
        scene(s.hiddenScene)->hidden = true;
    }
    return *scene(s.hiddenScene);
}

void LogHookException(const char* what) { Log::Exception(what); }

}  // namespace detail

using detail::SafeCall;
using detail::state;

struct detail::Internals {
    // Brings the component in line with its object's active state and its own enabled flag. Each
    // flag is set before its hook runs, so a nested call from inside the hook doesn't run the same
    // hook again.
    static void UpdateComponentState(Component* c) {
        SceneObject* go = c->sceneObject_;
        if (!go || !c->alive() || c->destroying_) return;
        bool active = go->activeInHierarchy();
        if (active && !c->createCalled_) {
            c->createCalled_ = true;
            SafeCall([&] { c->OnCreate(); });
            // OnCreate may have destroyed the component or deactivated its object, so both are
            // read again before OnEnable is considered.
            if (!c->alive() || c->destroying_) return;
            active = go->activeInHierarchy();
        }
        bool want = active && c->isEnabledForLifecycle();
        if (want && !c->enabledState_) {
            c->enabledState_ = true;
            // The queued flag keeps a component that is disabled and enabled again before its
            // first frame to a single entry.
            if (!c->firstFrameCalled_ && !c->firstFrameQueued_) Runtime::QueueFirstFrame(c);
            SafeCall([&] { c->OnEnable(); });
        } else if (!want && c->enabledState_) {
            c->enabledState_ = false;
            SafeCall([&] { c->OnDisable(); });
        }
    }

    template <class F>
    static void ForEachRunning(F&& hook) {
        auto& comps = state().components;
        // The count is fixed before the pass, so components added by a hook aren't called in it.
        // Indexing is needed because such an addition may reallocate the vector.
        size_t n = comps.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = comps[i];
            if (!c || !c->enabledInLifecycle() || !c->firstFrameCalled_) continue;
            SafeCall([&] { hook(c); });
        }
    }

    // Goes depth first, parent before children, and collects the subtree in that order. The
    // destroying_ flag turns nested state updates and component destroys into no-ops while the
    // hooks run.
    static void DisableForDestroy(SceneObject* go, std::vector<SceneObject*>& subtree) {
        subtree.push_back(go);
        for (auto& c : go->components()) {
            if (!c->alive() || c->destroying_) continue;
            c->destroying_ = true;
            if (auto* mb = dynamic_cast<Behaviour*>(c.get())) {
                detail::Scheduler::StopAll(mb);
                mb->CancelCalls();
            }
            if (c->enabledState_) {
                c->enabledState_ = false;
                SafeCall([&] { c->OnDisable(); });
            }
        }
        // Copied, because a hook further down may change the child list during the loop.
        auto children = go->transform()->children();
        for (Transform* child : children)
            if (child->alive()) DisableForDestroy(child->sceneObject(), subtree);
    }

    // Nulls the slot instead of erasing it: erasing would shift later entries under a running pass
    // and put their stored indexes out of step.
    static void Unregister(Component* c) {
        auto& s = state();
        if (c->registryIndex_ >= 0 && c->registryIndex_ < static_cast<int>(s.components.size()) &&
            s.components[c->registryIndex_] == c) {
            s.components[c->registryIndex_] = nullptr;
            ++s.destroyedComponents;
        }
        c->registryIndex_ = -1;
    }

    // Works in phases: every OnDisable in the subtree, then every OnDestroy, then unlinking and
    // marking. An OnDestroy hook can therefore still reach the other objects of the subtree.
    static void DestroySceneObjectNow(SceneObject* go) {
        if (!go->alive()) return;
        std::vector<SceneObject*> subtree;
        DisableForDestroy(go, subtree);
        for (SceneObject* g : subtree)
            for (auto& c : g->components())
                if (c->alive() && c->created()) SafeCall([&] { c->OnDestroy(); });
        // A hook above may have destroyed this same object through a nested call, which has then
        // done the remaining steps.
        if (!go->alive()) return;

        Transform* t = go->transform();
        Transform* parent = t->parent();
        // Only the top of the subtree is unlinked. A root is listed in its scene instead of in a
        // parent.
        if (parent)
            std::erase(parent->children_, t);
        else if (auto* sc = detail::scene(go->sceneHandle_))
            std::erase(sc->roots, t);
        t->parent_ = nullptr;

        auto& s = state();
        for (SceneObject* g : subtree) {
            for (auto& c : g->components()) {
                Unregister(c.get());
                c->MarkDestroyed();
            }
            g->MarkDestroyed();
        }
        // One pass over the registries for the whole subtree, so that a parent of thousands of objects (a pool)
        // goes in linear time. What is marked destroyed is exactly this subtree.
        for (auto& p : s.owned)
            if (!p->alive()) s.graveyard.push_back(std::move(p));
        // Moving an owner into the graveyard left a null pointer in its place; those are what goes
        // here.
        std::erase(s.owned, nullptr);
        std::erase_if(s.objects, [](const SceneObject* g) { return !g->alive(); });
        if (parent && parent->alive()) parent->sceneObject()->SendTransformChildrenChanged();
    }

    static void DestroyComponentNow(Component* c) {
        if (!c->alive() || c->destroying_) return;
        c->destroying_ = true;
        if (auto* mb = dynamic_cast<Behaviour*>(c)) {
            detail::Scheduler::StopAll(mb);
            mb->CancelCalls();
        }
        if (c->enabledState_) {
            c->enabledState_ = false;
            SafeCall([&] { c->OnDisable(); });
        }
        if (c->created()) SafeCall([&] { c->OnDestroy(); });
        Unregister(c);
        c->MarkDestroyed();
        // The dead component stays in its object's list until Sweep. Freeing it here could delete
        // it while one of its own hooks is still on the call stack.
        state().objectsWithDeadComponents.push_back(c->sceneObject());
    }

    static void RunDueDestroys() {
        auto& s = state();
        double now = Time::timeAsDouble();
        // OnDestroy hooks may schedule further destroys that are already due, so the list is read
        // again. The limit of 16 rounds keeps hooks that go on scheduling from holding up the
        // frame; the rest waits for the next one.
        for (int round = 0; round < 16; ++round) {
            std::vector<Handle<Object>> due;
            // Entries not yet due move to the front and due ones to the back, both in their old
            // order. With now at 2.0, times 1.5, 3.0 and 2.0 leave 3.0 in the list and take 1.5,
            // then 2.0.
            auto it = std::stable_partition(s.destroys.begin(), s.destroys.end(),
                                            [now](const detail::ScheduledDestroy& d) { return d.time > now; });
            // Targets are copied out and erased from the list before any is destroyed, since hooks
            // may add to the list and invalidate the iterators.
            for (auto d = it; d != s.destroys.end(); ++d) due.push_back(d->target);
            s.destroys.erase(it, s.destroys.end());
            if (due.empty()) return;
            for (auto& h : due)
                if (Object* o = h.get()) Object::DestroyImmediate(o);
        }
    }

    static void Sweep() {
        auto& s = state();
        // This must come before the graveyard is cleared: an object listed here may have been
        // destroyed since, and alive() reads its memory.
        for (SceneObject* go : s.objectsWithDeadComponents) {
            if (!go->alive()) continue;
            std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
        }
        s.objectsWithDeadComponents.clear();
        s.graveyard.clear();
        // Compacts only when more than 64 slots are null and they exceed a quarter of the
        // registry. With 65 nulls, 200 slots are compacted (260 > 200) but 300 are not.
        if (s.destroyedComponents > 64 && s.destroyedComponents * 4 > static_cast<int>(s.components.size())) {
            std::erase(s.components, nullptr);
            // The stored indexes must follow the move, or Unregister would fail its slot check and
            // leave a dangling pointer.
            for (size_t i = 0; i < s.components.size(); ++i) s.components[i]->registryIndex_ = static_cast<int>(i);
            s.destroyedComponents = 0;
        }
    }

    static void DestroyAllObjects(bool includePersistent) {
        auto& s = state();
        // Roots are gathered as handles first, because destroying one edits the root lists and its
        // hooks may destroy others.
        std::vector<Handle<SceneObject>> roots;
        for (auto& [handle, scene] : s.scenes) {
            if (!includePersistent && (scene.persistent || scene.hidden)) continue;
            for (Transform* t : scene.roots) roots.emplace_back(t->sceneObject());
        }
        for (auto& h : roots)
            if (SceneObject* go = h.get()) Internals::DestroySceneObjectNow(go);
    }
};

using Internals = detail::Internals;

void detail::UpdateComponentState(Component* c) { Internals::UpdateComponentState(c); }

// Leaves the scene's own entry in place; the caller erases it afterwards.
void detail::DestroySceneObjects(int sceneHandle) {
    std::vector<Handle<SceneObject>> roots;
    if (SceneData* d = scene(sceneHandle))
        for (Transform* t : d->roots) roots.emplace_back(t->sceneObject());
    for (auto& h : roots)
        if (SceneObject* go = h.get()) Internals::DestroySceneObjectNow(go);
}

void Object::DestroyImmediate(Object* obj) {
    if (!IsAlive(obj)) return;
    if (auto* go = dynamic_cast<SceneObject*>(obj)) {
        Internals::DestroySceneObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        // Destroying an object goes through its transform to find the parent and children, so an
        // object may not lose it.
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the Transform component is not allowed: destroy its scene object instead.");
            return;
        }
        Internals::DestroyComponentNow(c);
    }
}

void Runtime::RegisterComponent(Component* c) {
    auto& s = state();
    c->registryIndex_ = static_cast<int>(s.components.size());
    s.components.push_back(c);
}

void Runtime::RegisterObject(std::unique_ptr<SceneObject> go) {
    state().objects.push_back(go.get());
    state().owned.push_back(std::move(go));
}

void Runtime::QueueFirstFrame(Component* c) {
    c->firstFrameQueued_ = true;
    state().pendingFirstFrames.emplace_back(c);
}

// OnFirstFrame may enable further components, which queue into the emptied list, so batches run
// until none is left.
void Runtime::RunPendingFirstFrames() {
    auto& s = state();
    while (!s.pendingFirstFrames.empty()) {
        auto batch = std::move(s.pendingFirstFrames);
        s.pendingFirstFrames.clear();
        for (auto& h : batch) {
            Component* c = h.get();
            if (!c) continue;
            // Cleared even when the component is now disabled: it drops out here and is queued
            // again when next enabled.
            c->firstFrameQueued_ = false;
            if (c->firstFrameCalled_ || !c->enabledState_) continue;
            c->firstFrameCalled_ = true;
            SafeCall([&] { c->OnFirstFrame(); });
        }
    }
}

const std::vector<SceneObject*>& Runtime::allObjects() { return state().objects; }

bool Runtime::isHidden(const SceneObject* go) {
    const detail::SceneData* d = detail::scene(go->sceneHandle_);
    return d && d->hidden;
}

// Returns a copy, so a caller can run hooks over it while the registry changes.
std::vector<Component*> Runtime::allComponents() {
    std::vector<Component*> out;
    for (Component* c : state().components)
        if (c) out.push_back(c);
    return out;
}

bool Runtime::inFixedStep() { return state().inFixedStep; }

void Runtime::Frame(float deltaTime) {
    auto& s = state();
    Time::BeginFrame(deltaTime);
    FrameHooks::Run(FrameHooks::Point::FrameStart);
    MainThreadDispatcher::Drain();

    // 1. Fixed steps, as many as the accumulated scaled time allows.
    const double eps = 1e-7;
    // The tolerance absorbs rounding: summed frame times can fall just short of a whole step,
    // which would otherwise slip to the next frame.
    while (Time::fixedTime() + Time::fixedDeltaTime() <= Time::timeAsDouble() + eps) {
        Time::BeginFixedStep();
        s.inFixedStep = true;
        RunPendingFirstFrames();
        Internals::ForEachRunning([](Component* c) { c->OnFixedStep(); });
        FrameHooks::Run(FrameHooks::Point::PhysicsStep);
        detail::Scheduler::RunPass(detail::Scheduler::Pass::Fixed);
        s.inFixedStep = false;
        Time::EndFixedStep();
    }

    // 2. OnFrame, routines, timed calls.
    RunPendingFirstFrames();
    Internals::ForEachRunning([](Component* c) { c->OnFrame(); });
    detail::Scheduler::RunPass(detail::Scheduler::Pass::Frame);
    // Routines may have just enabled components, whose OnFirstFrame must precede the timed calls.
    RunPendingFirstFrames();
    detail::Scheduler::RunTimedCalls();

    // 3. OnLateFrame.
    RunPendingFirstFrames();
    Internals::ForEachRunning([](Component* c) { c->OnLateFrame(); });

    // 4. Rendering.
    FrameHooks::Run(FrameHooks::Point::Render);

    // 5. The GUI pass.
    FrameHooks::Run(FrameHooks::Point::GUIBegin);
    Internals::ForEachRunning([](Component* c) { c->OnGuiPass(); });
    FrameHooks::Run(FrameHooks::Point::GUIEnd);

    // 6. End of frame.
    detail::Scheduler::RunPass(detail::Scheduler::Pass::EndOfFrame);
    Internals::RunDueDestroys();
    SceneManager::ProcessPendingLoads();
    FrameHooks::Run(FrameHooks::Point::FrameEnd);
    // Comes last, so objects destroyed during the frame stay allocated until its hooks are over.
    Internals::Sweep();
}

void Runtime::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count; ++i) Frame(deltaTime);
}

void Runtime::RunFor(float seconds, float deltaTime) {
    // The small margin avoids an extra frame when the summed frame times end just below the
    // target. deltaTime must be positive for the loop to end.
    double end = Time::unscaledTime() + seconds - 1e-6;
    while (Time::unscaledTime() < end) Frame(deltaTime);
}

// The condition is tested before each frame and once after the last, so maxFrames of 0 still tests
// it once.
bool Runtime::RunUntil(const std::function<bool()>& done, int maxFrames, float deltaTime) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame(deltaTime);
    }
    return done();
}

// An OnQuit hook may destroy components later in the copied list. Checking alive() on them works
// because their memory is kept until Sweep.
void Runtime::Shutdown() {
    for (Component* c : allComponents())
        if (c->alive() && c->created()) SafeCall([&] { c->OnQuit(); });
    Internals::DestroyAllObjects(true);
    Internals::Sweep();
    BackgroundWorkers::JoinAll();
}

void Runtime::Reset() {
    auto& s = state();
    Internals::DestroyAllObjects(true);
    detail::Scheduler::Reset();
    FrameHooks::Run(FrameHooks::Point::Reset);
    // Workers are joined before the dispatcher is cleared, so none can post to it afterwards.
    BackgroundWorkers::JoinAll();
    MainThreadDispatcher::Clear();
    Internals::Sweep();
    s.objects.clear();
    s.owned.clear();
    s.components.clear();
    s.destroyedComponents = 0;
    s.pendingFirstFrames.clear();
    s.destroys.clear();
    s.scenes.clear();
    s.activeScene = s.buildingScene = s.persistentScene = s.hiddenScene = 0;
    SceneManager::ResetForTests();
    Time::Reset();
}

}  // namespace engine
