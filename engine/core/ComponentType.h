#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>
#include <type_traits>

namespace engine {

class Component;
class Routine;

/// One method callable by name (timed calls, messages, scene-wired events).
struct NamedMethod {
    /// Calls the method on `target`; `arg` is the message argument or null. Returns false when the argument does
    /// not fit the method's parameter.
    std::function<bool(Component& target, const std::any* arg)> call;
    bool takesArgument = false;
};

/// What the runtime knows of a component class: its name, its base, how to make one and its named methods.
struct ComponentType {
    std::string name;
    const ComponentType* base = nullptr;
    Component* (*create)() = nullptr;  ///< null for abstract classes
    /// A class of the runtime itself (transforms, the built-in physics' colliders, bodies and joints): its
    /// components never react to the callbacks a game's behaviours take, such as the physics reports.
    bool runtimeOwned = false;
    std::map<std::string, NamedMethod, std::less<>> methods;

    /// The method `name` of this class or of the nearest base that declares it; null when none does.
    const NamedMethod* FindMethod(std::string_view name) const;
    bool IsSubclassOf(const ComponentType& other) const;

    /// The registered type named `name`, or null.
    static const ComponentType* Find(std::string_view name);
    static void Register(const ComponentType& type);
};

/// Starts a routine method called by name on its behaviour (defined with Behaviour).
void StartNamedRoutine(Component& target, Routine&& routine);

/// Handed to a component class's static `DeclareMethods(MethodTable<T>&)` to list its methods callable by name.
template <class T>
class MethodTable {
public:
    explicit MethodTable(ComponentType& type) : type_(type) {}

    template <class R>
    void Add(const char* name, R (T::*method)()) {
        type_.methods[name] = {[method](Component& c, const std::any*) {
                                   if constexpr (std::is_same_v<R, Routine>)
                                       StartNamedRoutine(c, (static_cast<T&>(c).*method)());
                                   else
                                       (static_cast<T&>(c).*method)();
                                   return true;
                               },
                               false};
    }
    template <class R, class A>
    void Add(const char* name, R (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        type_.methods[name] = {[method](Component& c, const std::any* arg) {
                                   if (!arg) {
                                       if constexpr (std::is_default_constructible_v<Arg>) {
                                           (static_cast<T&>(c).*method)(Arg{});
                                           return true;
                                       }
                                       return false;
                                   }
                                   const Arg* value = std::any_cast<Arg>(arg);
                                   if (!value) return false;
                                   (static_cast<T&>(c).*method)(*value);
                                   return true;
                               },
                               true};
    }

private:
    ComponentType& type_;
};

namespace detail {
template <class T>
Component* CreateComponent() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return nullptr;
    else
        return new T();
}

template <class T>
Component* CloneComponent(const T& source) {
    if constexpr (std::is_abstract_v<T> || !std::is_copy_constructible_v<T>)
        return nullptr;
    else
        return new T(source);
}

template <class T>
ComponentType MakeComponentType(const char* name, const ComponentType* base, bool runtimeOwned = false) {
    ComponentType type;
    type.name = name;
    type.base = base;
    type.runtimeOwned = runtimeOwned;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) type.create = &CreateComponent<T>;
    if constexpr (requires(MethodTable<T>& t) { T::DeclareMethods(t); }) {
        MethodTable<T> table(type);
        T::DeclareMethods(table);
    }
    return type;
}
}  // namespace detail

}  // namespace engine

/// Declares a component class to the runtime: its type record (name, base, factory, named methods) and its copy
/// for Instantiate. Put it first in the class body. A class lists its methods callable by name in a static
/// `DeclareMethods(engine::MethodTable<Class>&)`.
#define ENGINE_COMPONENT(Class, Base) ENGINE_COMPONENT_OWNED(Class, Base, false)
/// ENGINE_COMPONENT for the runtime's own classes (ComponentType::runtimeOwned).
#define ENGINE_RUNTIME_COMPONENT(Class, Base) ENGINE_COMPONENT_OWNED(Class, Base, true)
#define ENGINE_COMPONENT_OWNED(Class, Base, runtimeOwned)                                                       \
public:                                                                                                         \
    static const ::engine::ComponentType& StaticType() {                                                        \
        static const ::engine::ComponentType type =                                                             \
            ::engine::detail::MakeComponentType<Class>(#Class, &Base::StaticType(), runtimeOwned);              \
        static const bool registered = (::engine::ComponentType::Register(type), true);                        \
        (void)registered;                                                                                       \
        return type;                                                                                            \
    }                                                                                                           \
    const ::engine::ComponentType& type() const override { return StaticType(); }                               \
    ::engine::Component* Clone() const override { return ::engine::detail::CloneComponent<Class>(*this); }      \
                                                                                                                \
private:

/// Makes a component class known by name (AddComponent by type name) before any code has used it.
/// Put it at namespace scope in the class's .cpp file.
#define ENGINE_REGISTER_COMPONENT(Class) ENGINE_REGISTER_COMPONENT_AT(Class, __COUNTER__)
#define ENGINE_REGISTER_COMPONENT_AT(Class, n) ENGINE_REGISTER_COMPONENT_NAMED(Class, n)
#define ENGINE_REGISTER_COMPONENT_NAMED(Class, n) \
    [[maybe_unused]] static const bool engine_registered_##n = (Class::StaticType(), true)
