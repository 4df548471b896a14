/*
 * Formats floats and tuples of floats with one decimal for the math types' ToString.
 */
#include "engine/math/MathText.h"

#include <charconv>

namespace engine {

std::string FormatFloat(float value) {
    char buffer[64];
    // The longest finite float needs 42 characters here, so the buffer suffices.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

std::string FormatTuple(std::initializer_list<float> values) {
    std::string text = "(";
    for (float v : values) {
        // Anything beyond the opening bracket means a value precedes this one.
        if (text.size() > 1) text += ", ";
        text += FormatFloat(v);
    }
    return text + ")";
}

}  // namespace engine
