#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

/// The app's container of singletons: one scene object, made on first use and kept across scene loads, holding
/// exactly one component per type name. All its state is shared by the whole app.
class Singleton : public engine::Behaviour {
    ENGINE_COMPONENT(Singleton, engine::Behaviour)
public:
    Singleton() = default;
    Singleton(const Singleton&) = default;

    /// The one component of the game type named `Name` on the container, made (with the container) on first
    /// request. Throws std::out_of_range, after the warning "Singleton Type ERROR! (Name)", when `Name` names no
    /// game component type.
    static engine::Component* getInstance(std::string_view Name);
    /// getInstance, as the type the caller knows it to be; null when the component is not a T.
    template <class T>
    static T* getInstance(std::string_view Name) {
        return dynamic_cast<T*>(getInstance(Name));
    }
    /// True when the container exists and holds a component for `Name`.
    static bool IsCreatedInstance(std::string_view Name);
    /// Destroys the component held for `Name` (at the end of the frame) and forgets it; nothing when none is held.
    static void RemoveInstance(std::string_view Name);
    /// True once the container has been destroyed at application quit; it never turns back.
    static bool IsDestroying();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnQuit() override;

private:
    struct State {
        engine::Handle<engine::SceneObject> m_Container;
        std::string m_Name = "Singleton";
        std::map<std::string, engine::Handle<engine::Component>, std::less<>> m_SingletonMap;
        bool m_IsDestroying = false;
    };
    static State& state();
    static void CreateContainer();
    static void AddInstance(std::string_view Name);
};
