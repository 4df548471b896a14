/*
 * Keeps a table of scene builders by build index and makes scenes by running them. LoadScene and
 * LoadSceneAsync only queue a request, which ProcessPendingLoads carries out near the end of a
 * frame, while LoadSceneNow builds on the spot. Both ways end in Build, which points buildingScene
 * at the new scene so that objects made by the builder land there. The scenes live in the shared
 * RuntimeState; the queue and the loaded event are kept here.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Entry {
    std::string name;
    SceneManager::Builder builder;
};

std::map<int, Entry>& registry() {
    static std::map<int, Entry> r;
    return r;
}

struct Pending {
    int buildIndex;
    LoadSceneMode mode;
    std::shared_ptr<SceneLoadOperation> operation;  ///< null for LoadScene
};

struct ManagerState {
    std::vector<Pending> pending;
    Event<Scene, LoadSceneMode> sceneLoaded;
};

ManagerState& ms() {
    static ManagerState s;
    return s;
}

// Load requests pass this check before they are queued or built, since at() in Build throws on an
// unknown index. Entries can be replaced but not removed, so a queued index stays valid.
bool CheckIndex(int buildIndex) {
    if (registry().count(buildIndex)) return true;
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been added to the build settings.");
    return false;
}

Scene Build(int buildIndex, LoadSceneMode mode) {
    auto& s = detail::state();
    if (mode == LoadSceneMode::Single) {
        // Handles are collected first: destroying objects runs hooks that may change the scene map
        // during the loop.
        std::vector<int> unload;
        for (auto& [handle, scene] : s.scenes)
            if (!scene.persistent && !scene.hidden) unload.push_back(handle);
        for (int h : unload) detail::DestroySceneObjects(h);
        // Entries are erased only after all the objects are gone, because unlinking a root needs
        // its scene's entry.
        for (int h : unload) s.scenes.erase(h);
        s.activeScene = 0;
    }
    const Entry& entry = registry().at(buildIndex);
    int handle = detail::CreateScene(entry.name, buildIndex);
    // An Additive load becomes the active scene only when there is no active one.
    if (mode == LoadSceneMode::Single || !detail::scene(s.activeScene)) s.activeScene = handle;
    // Saved and restored, so a builder that calls LoadSceneNow goes on filling its own scene
    // afterwards.
    int previousBuilding = s.buildingScene;
    s.buildingScene = handle;
    // Copied, because the builder may register its own index again and replace the function while
    // it runs.
    auto builder = entry.builder;
    // If the builder throws, the error is logged, the objects made so far stay and sceneLoaded is
    // still raised.
    detail::SafeCall([&] { builder(); });
    s.buildingScene = previousBuilding;
    Time::MarkLevelLoaded();
    Scene scene(handle);
    ms().sceneLoaded.Invoke(scene, mode);
    return scene;
}

}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    registry()[buildIndex] = {std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(registry().size()); }

// When several entries share a name, the lowest build index wins, as the map is ordered by index.
int SceneManager::BuildIndexOf(std::string_view name) {
    for (auto& [index, entry] : registry())
        if (entry.name == name) return index;
    return -1;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (CheckIndex(buildIndex)) ms().pending.push_back({buildIndex, mode, nullptr});
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    LoadScene(index, mode);
}

Scene SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    if (!CheckIndex(buildIndex)) return {};
    return Build(buildIndex, mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!CheckIndex(buildIndex)) return nullptr;
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex_ = buildIndex;
    op->mode_ = mode;
    ms().pending.push_back({buildIndex, mode, op});
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

void SceneManager::UnloadScene(Scene scene) {
    auto* d = detail::scene(scene.handle());
    if (!d || d->persistent || d->hidden) return;
    detail::DestroySceneObjects(scene.handle());
    detail::state().scenes.erase(scene.handle());
    // With no active scene left, the next new object outside a builder goes to a new "Main", even
    // if other scenes are loaded.
    if (detail::state().activeScene == scene.handle()) detail::state().activeScene = 0;
}

// Not a plain read: it creates "Main" when no scene is active, and inside a builder it gives the
// scene being built.
Scene SceneManager::GetActiveScene() { return Scene(detail::sceneForNewObjects().handle); }

bool SceneManager::SetActiveScene(Scene scene) {
    auto* d = detail::scene(scene.handle());
    if (!d || d->hidden) return false;
    detail::state().activeScene = scene.handle();
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto& [handle, scene] : detail::state().scenes)
        if (!scene.hidden && scene.name == name) return Scene(handle);
    return {};
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& [handle, scene] : detail::state().scenes)
        if (!scene.persistent && !scene.hidden) ++n;
    return n;
}

// Counts in handle order, and skipped scenes don't use up the index. With handles 1, 2
// (persistent) and 3, index 1 gives 3. An index out of range gives an invalid Scene.
Scene SceneManager::GetSceneAt(int index) {
    for (auto& [handle, scene] : detail::state().scenes)
        if (!scene.persistent && !scene.hidden && index-- == 0) return Scene(handle);
    return {};
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return ms().sceneLoaded; }

void SceneManager::ProcessPendingLoads() {
    // Loads run one at a time in the order asked for; an async load waits at 0.9 until it may activate.
    auto& pending = ms().pending;
    while (!pending.empty()) {
        Pending& p = pending.front();
        if (p.operation) {
            SceneLoadOperation& op = *p.operation;
            ++op.framesLoading_;
            if (op.progress_ < 0.9f) op.progress_ = 0.9f;
            // An async load needs two calls, so it activates on the second at the earliest. While
            // it waits, everything queued behind it waits too, plain loads included.
            if (op.framesLoading_ < 2 || !op.allowSceneActivation) return;
        }
        // Taken out of the queue before Build, since the builder or a sceneLoaded handler may
        // queue more loads and invalidate the reference.
        Pending current = std::move(p);
        pending.erase(pending.begin());
        Build(current.buildIndex, current.mode);
        if (current.operation) current.operation->Finish();
    }
}

// Registered builders are kept; only the queue and the event's handlers are dropped.
void SceneManager::ResetForTests() {
    ms().pending.clear();
    ms().sceneLoaded.Clear();
}

}  // namespace engine
