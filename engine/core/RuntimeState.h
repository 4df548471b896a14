#pragma once
// The runtime's own bookkeeping, shared by the core's .cpp files only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    std::vector<Transform*> roots;
    bool persistent = false;  ///< holds the objects kept across scene loads
    bool hidden = false;      ///< holds template originals: not found by searches, never unloaded
};

struct ScheduledDestroy {
    Handle<Object> target;
    double time;
};

struct RuntimeState {
    std::vector<SceneObject*> objects;                 ///< live objects in creation order
    std::vector<std::unique_ptr<SceneObject>> owned;   ///< ownership of every live object
    std::vector<Component*> components;               ///< every component in the order added; null once destroyed
    int destroyedComponents = 0;
    std::vector<Handle<Component>> pendingFirstFrames;
    std::vector<ScheduledDestroy> destroys;
    std::vector<std::unique_ptr<SceneObject>> graveyard;  ///< destroyed objects, freed at the end of the frame
    std::vector<SceneObject*> objectsWithDeadComponents;

    std::map<int, SceneData> scenes;
    int nextSceneHandle = 1;
    int activeScene = 0;
    int buildingScene = 0;  ///< while a scene builder runs, new objects go there
    int persistentScene = 0;
    int hiddenScene = 0;
    bool inFixedStep = false;
};

RuntimeState& state();
SceneData* scene(int handle);
/// The scene new objects go to, creating the start-up scene when there is none.
SceneData& sceneForNewObjects();
SceneData& persistentScene();
SceneData& hiddenScene();
int CreateScene(std::string name, int buildIndex);

/// Destroys every object of a scene at once (a scene unload).
void DestroySceneObjects(int sceneHandle);
/// Runs OnCreate/OnEnable/OnDisable as the component's state now requires.
void UpdateComponentState(Component* c);
/// Calls a hook, logging an exception instead of letting it escape into the frame loop.
template <class F>
void SafeCall(F&& f);
void LogHookException(const char* what);

template <class F>
void SafeCall(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogHookException(e.what());
    } catch (...) {
        LogHookException("unknown exception");
    }
}

}  // namespace engine::detail
