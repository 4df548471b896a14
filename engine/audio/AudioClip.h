#pragma once
#include <string>

namespace engine {

/// A sound: its name and length in seconds. Headless: no samples are kept.
struct AudioClip {
    std::string name;
    float length = 0.0f;
};

}  // namespace engine
