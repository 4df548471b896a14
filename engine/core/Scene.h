#pragma once
#include <string>
#include <vector>

namespace engine {

class SceneObject;

/// A loaded scene, named by a handle: it reads as invalid once the scene is unloaded.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    bool IsValid() const;
    bool isLoaded() const { return IsValid(); }
    const std::string& name() const;
    /// The build index it was loaded by; -1 for the start-up scene and the persistent scene.
    int buildIndex() const;
    int handle() const { return handle_; }
    /// Root objects, in sibling order.
    std::vector<SceneObject*> GetRootObjects() const;
    int rootCount() const;

    bool operator==(const Scene& o) const { return handle_ == o.handle_; }

private:
    int handle_ = 0;
};

}  // namespace engine
