#pragma once

namespace engine {

/// What the device can do, as far as the code asks.
class SystemInfo {
public:
    /// Image effects (OnImageRendered) run on this device. Tests switch it off to play a device without them; the
    /// runtime's reset switches it on again.
    static inline bool supportsImageEffects = true;
};

}  // namespace engine
