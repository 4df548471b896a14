#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Component::Component(const Component& source) : Object(source) {}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

void Component::setName(std::string name) {
    if (gameObject_) gameObject_->setName(std::move(name));
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

void Component::setTag(std::string tag) {
    if (gameObject_) gameObject_->setTag(std::move(tag));
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SendMessage(std::string_view method, SendMessageOptions options) {
    if (gameObject_) gameObject_->SendMessage(method, options);
}

void Component::SendMessage(std::string_view method, const std::any& value, SendMessageOptions options) {
    if (gameObject_) gameObject_->SendMessage(method, value, options);
}

void Component::BroadcastMessage(std::string_view method, SendMessageOptions options) {
    if (gameObject_) gameObject_->BroadcastMessage(method, options);
}

void Component::BroadcastMessage(std::string_view method, const std::any& value, SendMessageOptions options) {
    if (gameObject_) gameObject_->BroadcastMessage(method, value, options);
}

}  // namespace engine
