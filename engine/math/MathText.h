#pragma once
#include <initializer_list>
#include <string>

namespace engine {

/// One decimal with '.' whatever the locale: the number format of every math value type's text.
std::string FormatFloat(float value);
/// "(a, b, ...)" in FormatFloat's format.
std::string FormatTuple(std::initializer_list<float> values);

}  // namespace engine
