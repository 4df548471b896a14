#pragma once
#include <cstdint>

namespace GV {

/// An object's right, up and forward axes. Stored as a 32-bit integer; values outside 0..2 are possible in stored
/// data and every reader treats them as "no axis".
enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

}  // namespace GV
