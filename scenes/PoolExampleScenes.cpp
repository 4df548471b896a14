/*
 * Registers one small scene per pool operation, each with a single spawner object that carries the
 * example component under test. Registration only stores build functions; the spawner is made and
 * its cube templates are looked up by name when a build function runs. The templates are
 * registered first, so the names are known by the time a scene is built.
 */
#include "scenes/PoolExampleScenes.h"

#include <functional>
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/MeshRenderer.h"
#include "game/ExampleCreatePool.h"
#include "game/ExampleDespawn.h"
#include "game/ExampleDestroyPool.h"
#include "game/ExampleGarbageCollector.h"
#include "game/ExampleGetActiveObjectCountInPool.h"
#include "game/ExampleGetObjectCountInPool.h"
#include "game/ExampleGetPool.h"
#include "game/ExampleGetPoolCount.h"
#include "game/ExampleGetPooledObjects.h"
#include "game/ExampleMessageMessage.h"
#include "game/ExampleMessageSpawner.h"
#include "game/ExampleSpawn.h"
#include "game/ExampleSpawnStartEnd.h"

using namespace engine;

namespace scenes {
namespace {

void BuildCube(SceneObject& root, Color color) {
    // Each call makes its own material, so the white and the gray template do not share a colour.
    auto material = std::make_shared<Material>("Cube");
    material->setColor(color);
    root.AddComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
}

/// The example on the scene's spawner object, 3 units up; its settings are made before it wakes.
template <class T>
void PlaceExample(const char* cube, int amount) {
    SceneObject* go = SceneObject::Create("Spawner");
    go->transform()->setPosition(Vector3(0, 3, 0));
    go->SetActive(false);
    T* example = go->AddComponent<T>();
    example->myRef = Templates::Get(cube);
    // Both checks are settled at compile time for each T: an example without the member skips the
    // assignment. A renamed member is therefore skipped too, without a compile error.
    if constexpr (requires { example->amount; }) example->amount = amount;
    if constexpr (requires { example->myRef2; }) example->myRef2 = Templates::Get("PoolCubeB");
    go->SetActive(true);
}

template <class T>
std::function<void()> Example(const char* cube = "PoolCube", int amount = 5) {
    // The lambda keeps the pointer, not a copy of the text, so cube must outlive the registered
    // function; string literals do.
    return [cube, amount] { PlaceExample<T>(cube, amount); };
}

}  // namespace

void RegisterPoolExampleScenes() {
    Templates::Register("PoolCube", [](SceneObject& root) { BuildCube(root, Color::white); });
    Templates::Register("PoolCubeB", [](SceneObject& root) { BuildCube(root, Color::gray); });
    Templates::Register("PoolMessageCube", [](SceneObject& root) {
        BuildCube(root, Color::white);
        root.AddComponent<ExampleMessageMessage>();
    });
    // Row order sets the build index: "PoolCreatePool" gets 20 and "PoolSpawnStartEnd", the
    // twelfth, gets 31. A row inserted in between shifts all later ones.
    const std::pair<const char*, std::function<void()>> examples[] = {
        {"PoolCreatePool", Example<ExampleCreatePool>()},
        {"PoolDespawn", Example<ExampleDespawn>()},
        {"PoolDestroyPool", Example<ExampleDestroyPool>()},
        {"PoolGarbageCollector", Example<ExampleGarbageCollector>()},
        {"PoolGetActiveObjectCountInPool", Example<ExampleGetActiveObjectCountInPool>()},
        {"PoolGetObjectCountInPool", Example<ExampleGetObjectCountInPool>()},
        {"PoolGetPool", Example<ExampleGetPool>()},
        {"PoolGetPoolCount", Example<ExampleGetPoolCount>()},
        {"PoolGetPooledObjects", Example<ExampleGetPooledObjects>()},
        {"PoolMessage", Example<ExampleMessageSpawner>("PoolMessageCube")},
        {"PoolSpawn", Example<ExampleSpawn>()},
        {"PoolSpawnStartEnd", Example<ExampleSpawnStartEnd>()},
    };
    int index = kFirstPoolExampleScene;
    for (auto& [name, build] : examples) SceneManager::Register(index++, name, build);
}

}  // namespace scenes
