#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/core/Event.h"

namespace engine {

/// A value between `minValue` and `maxValue`. Setting it clamps it to that range (and rounds it under
/// `wholeNumbers`) and raises onValueChanged only when the stored value changes.
class Slider final : public Behaviour {
    ENGINE_COMPONENT(Slider, Behaviour)
public:
    Slider() = default;
    Slider(const Slider&) = default;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    /// The track's size in canvas units.
    Vector2 size{240.0f, 24.0f};
    Event<float> onValueChanged;

    float value() const { return Clamped(value_); }
    void setValue(float v) {
        float next = Clamped(v);
        if (next == value_) return;
        value_ = next;
        onValueChanged.Invoke(value_);
    }
    void SetValueWithoutNotify(float v) { value_ = Clamped(v); }
    /// The value as a fraction of the range, 0 to 1.
    float normalizedValue() const {
        return maxValue == minValue ? 0.0f : (value() - minValue) / (maxValue - minValue);
    }

private:
    float Clamped(float v) const {
        float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
        v = std::clamp(v, lo, hi);
        return wholeNumbers ? std::round(v) : v;
    }
    float value_ = 0.0f;
};

}  // namespace engine
