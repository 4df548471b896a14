/*
 * Hands out one component per type name, all living on a single container object. getInstance
 * creates the container on demand, looks the name up in the shared map and has AddInstance add the
 * component when it is absent. The map, the container and the quitting flag sit in one static
 * State, which a frame hook can reset as a whole.
 */
#include "game/Singleton.h"

#include <stdexcept>

#include "engine/core/ComponentType.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "game/GameVersion.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Singleton);

namespace {

/// Makes sure the types handed out by name are linked in and registered before the first lookup.
void RegisterKnownTypes() { (void)GameVersion::StaticType(); }

/// Only the game's own scripts: a built-in component (a Transform, a body) is never handed out by name.
const ComponentType* GameType(std::string_view name) {
    RegisterKnownTypes();
    const ComponentType* type = ComponentType::Find(name);
    if (!type || !type->create || !type->IsSubclassOf(Behaviour::StaticType())) return nullptr;
    // Refused because asking for "Singleton" would add a second one to the container.
    if (type == &Singleton::StaticType()) return nullptr;
    return type;
}

}  // namespace

Singleton::State& Singleton::state() {
    static State s;
    // The static initialiser runs once, so the hook is added on the first call only. It assigns a
    // fresh State in place, which keeps references to it valid.
    static const bool resetHook = (FrameHooks::Add(FrameHooks::Point::Reset, [] { s = State{}; }), true);
    (void)resetHook;
    return s;
}

bool Singleton::IsDestroying() { return state().m_IsDestroying; }

void Singleton::CreateContainer() {
    State& s = state();
    Log::Info("Create Singleton.");
    // The components a destroyed container held went with it; a new container starts empty, so nothing hands
    // out a destroyed component.
    s.m_SingletonMap.clear();
    SceneObject* go = SceneObject::Create(s.m_Name);
    s.m_Container = go;
    go->AddComponent<Singleton>();
}

void Singleton::AddInstance(std::string_view Name) {
    State& s = state();
    // The container must already exist here, as it is used below without a test; getInstance sees
    // to that. A refused name leaves no map entry.
    const ComponentType* type = GameType(Name);
    if (!type) {
        Log::Warning("Singleton Type ERROR! (" + std::string(Name) + ")");
        return;
    }
    s.m_SingletonMap[std::string(Name)] = s.m_Container->AddComponent(type->name);
}

Component* Singleton::getInstance(std::string_view Name) {
    State& s = state();
    if (!s.m_Container) CreateContainer();
    auto found = s.m_SingletonMap.find(Name);
    // An entry can outlive its component, so a dead handle counts as absent. Erasing it first
    // means that a failed AddInstance ends in the throw below, not in a null result.
    if (found == s.m_SingletonMap.end() || !found->second) {
        if (found != s.m_SingletonMap.end()) s.m_SingletonMap.erase(found);
        AddInstance(Name);
        found = s.m_SingletonMap.find(Name);
    }
    if (found == s.m_SingletonMap.end())
        throw std::out_of_range("Singleton: no component type named \"" + std::string(Name) + "\"");
    return found->second.get();
}

bool Singleton::IsCreatedInstance(std::string_view Name) {
    const State& s = state();
    return s.m_Container && s.m_SingletonMap.contains(Name);
}

void Singleton::RemoveInstance(std::string_view Name) {
    State& s = state();
    if (!s.m_Container) return;
    auto found = s.m_SingletonMap.find(Name);
    if (found == s.m_SingletonMap.end()) return;
    Object::Destroy(found->second.get());
    // With the entry gone, the next getInstance for this name makes a new component.
    s.m_SingletonMap.erase(found);
    Log::Warning("Singleton REMOVE! (" + std::string(Name) + ")");
}

void Singleton::OnCreate() {
    Log::Info("Awake Singleton.");
    // The whole container is kept, so the components on it survive scene loads too.
    Object::KeepAcrossScenes(sceneObject());
}

void Singleton::OnFirstFrame() { Log::Info("Start Singleton."); }

void Singleton::OnQuit() {
    State& s = state();
    Log::Info("Destroy Singleton");
    if (!s.m_Container) return;
    Object::Destroy(s.m_Container.get());
    s.m_Container = nullptr;
    // Stays true until the reset hook replaces the State.
    s.m_IsDestroying = true;
}
