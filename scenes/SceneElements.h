#pragma once
// Small builders the scene files share: UI elements placed by their local position.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace scenes {

inline engine::SceneObject* Element(const std::string& name, engine::Transform* parent,
                                    engine::Vector3 localPosition = engine::Vector3::zero) {
    engine::SceneObject* go = engine::SceneObject::Create(name, parent);
    go->transform()->setLocalPosition(localPosition);
    return go;
}

inline engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector3 at, std::string text) {
    auto* label = Element(name, parent, at)->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->color = engine::Color::white;
    label->fontSize = 30;
    return label;
}

/// The root of a screen's UI, laid out for a portrait phone screen.
inline engine::SceneObject* CanvasRoot(const char* name) {
    engine::SceneObject* go = engine::SceneObject::Create(name);
    go->AddComponent<engine::Canvas>();
    return go;
}

/// A button with its caption on a child "Label".
inline engine::Button* ButtonAt(const std::string& name, engine::Transform* parent, engine::Vector3 at,
                                const char* caption) {
    engine::SceneObject* go = Element(name, parent, at);
    Label("Label", go->transform(), engine::Vector3::zero, caption);
    return go->AddComponent<engine::Button>();
}

}  // namespace scenes
