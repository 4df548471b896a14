/*
 * Sets the fixed step on the first frame, then rewrites it with the frame-time cap and the time
 * scale every frame.
 */
#include "physics/dynamics/GVTimeSettings.h"

#include "engine/core/Time.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVTimeSettings);

void GVTimeSettings::OnFirstFrame() { engine::Time::setFixedDeltaTime(fixedDeltaTime); }

void GVTimeSettings::OnFrame() {
    engine::Time::setFixedDeltaTime(fixedDeltaTime);
    engine::Time::setMaximumDeltaTime(maximumAllowedTimeStep);
    engine::Time::setTimeScale(timeScale * timeScaleScaler);
}

}  // namespace GV
