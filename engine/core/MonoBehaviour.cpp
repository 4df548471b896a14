/*
 * Lets components run routines and delayed method calls by handing them to Scheduler with this
 * component as the owner. The code here checks each start request first, logs the ones it refuses,
 * and turns relative delays into absolute times.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

using detail::Scheduler;

void StartRoutine(Component& target, Coroutine&& routine) {
    // On the error path the routine is not moved from, so it stays with the caller.
    if (auto* mb = dynamic_cast<MonoBehaviour*>(&target))
        mb->StartCoroutine(std::move(routine));
    else
        Log::Error("Coroutines can only run on a MonoBehaviour: " + target.type().name);
}

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
    if (!alive() || !gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return {};
    }
    return Scheduler::Start(this, std::move(routine));
}

CoroutineHandle MonoBehaviour::StartCoroutine(std::string_view name) {
    const NamedMethod* m = type().FindMethod(name);
    if (!m) {
        Log::Error("Coroutine '" + std::string(name) + "' couldn't be started: " + type().name +
                   " declares no such method.");
        return {};
    }
    // An empty handle comes back on success too, so callers cannot use it to tell whether the name
    // was found.
    m->call(*this, nullptr);
    return {};
}

void MonoBehaviour::StopCoroutine(const CoroutineHandle& routine) {
    // Empty handles and routines owned by another component are ignored.
    if (routine.state() && routine.state()->owner == this) Scheduler::Stop(routine.state());
}

void MonoBehaviour::StopAllCoroutines() { Scheduler::StopAll(this); }

// A repeat rate of 0 marks a call that runs once.
void MonoBehaviour::Invoke(std::string_view name, float time) { InvokeRepeating(name, time, 0.0f); }

void MonoBehaviour::InvokeRepeating(std::string_view name, float time, float repeatRate) {
    if (!type().FindMethod(name)) {
        Log::Error("Trying to Invoke method: " + type().name + "." + std::string(name) + " couldn't be called.");
        return;
    }
    // The due time is absolute: a delay of 2 requested at time 10 is due at 12.
    Scheduler::AddTimedCall(this, std::string(name), Time::timeAsDouble() + time, repeatRate);
}

void MonoBehaviour::CancelInvoke() { Scheduler::CancelTimedCalls(this, nullptr); }

void MonoBehaviour::CancelInvoke(std::string_view name) {
    // Scheduler takes a string pointer in which null means every name, so the view is copied into
    // a local.
    std::string n(name);
    Scheduler::CancelTimedCalls(this, &n);
}

bool MonoBehaviour::IsInvoking() const { return Scheduler::HasTimedCall(this, nullptr); }

bool MonoBehaviour::IsInvoking(std::string_view name) const {
    std::string n(name);
    return Scheduler::HasTimedCall(this, &n);
}

}  // namespace engine
