#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// An asynchronous scene load. Progress climbs to 0.9 and holds there until `allowSceneActivation` is set; the
/// scene is then activated at the end of a frame and the operation is done.
class SceneLoadOperation : public AsyncOperation {
public:
    float progress() const override { return progress_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    int buildIndex_ = -1;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    int framesLoading_ = 0;
    void Finish() {
        progress_ = 1.0f;
        SetDone();
    }
};

/// Scenes are C++ builders registered by build index and name. Loading a scene (Single) destroys the objects of
/// every loaded scene but the persistent one, then runs the builder; objects it creates get OnCreate and OnEnable
/// at once, and OnFirstFrame before their first OnFrame.
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(int buildIndex, std::string name, Builder builder);
    static int sceneCountInBuildSettings();
    /// The build index registered under `name`, or -1.
    static int BuildIndexOf(std::string_view name);

    /// Loads at the end of the current frame.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads at once, inside this call (headless tools and tests).
    static Scene LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadScene(Scene scene);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene GetSceneAt(int index);

    /// Raised after a scene has been built, with the scene and the mode.
    static Event<Scene, LoadSceneMode>& sceneLoaded();

    /// Runs the loads that are due: called by the frame loop at the end of each frame.
    static void ProcessPendingLoads();
    static void ResetForTests();
};

}  // namespace engine
