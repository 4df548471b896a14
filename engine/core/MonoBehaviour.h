#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

namespace engine {

/// The base of scripted components: waiting routines and timed calls by method name.
class MonoBehaviour : public Behaviour {
    ENGINE_COMPONENT(MonoBehaviour, Behaviour)
public:
    /// Runs `routine` at once up to its first wait. Refused (logged, empty handle) while the object is inactive.
    CoroutineHandle StartCoroutine(Coroutine routine);
    /// Starts the method `name` declared as a routine (or calls a plain method) by name.
    CoroutineHandle StartCoroutine(std::string_view name);
    /// Stops a routine; safe from inside the routine itself (it ends at its next wait).
    void StopCoroutine(const CoroutineHandle& routine);
    void StopAllCoroutines();

    /// Calls the method `name` after `time` seconds of scaled time. An unknown name is logged and ignored.
    void Invoke(std::string_view name, float time);
    /// Calls the method `name` after `time` seconds and then every `repeatRate` seconds.
    void InvokeRepeating(std::string_view name, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

protected:
    MonoBehaviour() = default;
    MonoBehaviour(const MonoBehaviour&) = default;
};

}  // namespace engine
