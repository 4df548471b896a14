/*
 * Holds the one settings object, built with its defaults on first use.
 */
#include "engine/physics/PhysicsSettings.h"

namespace engine::detail {

PhysicsSettings& PhysicsSettings::Get() {
    static PhysicsSettings settings;
    return settings;
}

void PhysicsSettings::Reset() { Get() = PhysicsSettings(); }

}  // namespace engine::detail
