#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

/// A text label, drawn by its canvas in its colour, size and weight.
class Text final : public Behaviour {
    ENGINE_COMPONENT(Text, Behaviour)
public:
    Text() = default;
    Text(const Text&) = default;

    std::string text;
    Color color{0.196f, 0.196f, 0.196f, 1.0f};
    int fontSize = 14;
    bool bold = false;
    /// Lines break to this width (canvas units); 0 for lines as long as their text.
    float width = 0.0f;
};

}  // namespace engine
