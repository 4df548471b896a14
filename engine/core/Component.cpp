/*
 * Forwards name, tag and messages to the scene object the component sits on, so components of one
 * object share them. While detached, reads give a fallback and writes or sends do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"

namespace engine {

// Copies only the Object part. The other members take their defaults (no scene object, flags
// false, index -1), so a clone never inherits its source's attachment or lifecycle state.
Component::Component(const Component& source) : Object(source) {}

Transform* Component::transform() const { return sceneObject_ ? sceneObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static because the result is a reference, which must outlive the call.
    static const std::string none;
    return sceneObject_ ? sceneObject_->name() : none;
}

void Component::setName(std::string name) {
    if (sceneObject_) sceneObject_->setName(std::move(name));
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return sceneObject_ ? sceneObject_->tag() : untagged;
}

void Component::setTag(std::string tag) {
    if (sceneObject_) sceneObject_->setTag(std::move(tag));
}

// False for every tag while detached, even "Untagged", which tag() returns then.
bool Component::CompareTag(std::string_view tag) const { return sceneObject_ && sceneObject_->CompareTag(tag); }

void Component::SendByName(std::string_view method, SendOptions options) {
    if (sceneObject_) sceneObject_->SendByName(method, options);
}

void Component::SendByName(std::string_view method, const std::any& value, SendOptions options) {
    if (sceneObject_) sceneObject_->SendByName(method, value, options);
}

void Component::BroadcastByName(std::string_view method, SendOptions options) {
    if (sceneObject_) sceneObject_->BroadcastByName(method, options);
}

void Component::BroadcastByName(std::string_view method, const std::any& value, SendOptions options) {
    if (sceneObject_) sceneObject_->BroadcastByName(method, value, options);
}

}  // namespace engine
