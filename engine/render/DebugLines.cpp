#include "engine/render/DebugLines.h"

#include "engine/core/Time.h"
#include "engine/render/CameraRender.h"

namespace engine {
namespace {

std::vector<DebugLines::Line>& store() {
    static std::vector<DebugLines::Line> s;
    return s;
}

}  // namespace

void DebugLines::DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
    CameraRender::Install();
    auto& s = store();
    // A caller drawing every step without a camera to end the frames must not grow without bound.
    if (s.size() >= 65536) s.erase(s.begin(), s.begin() + 32768);
    s.push_back({start, end, color, Time::timeAsDouble() + duration});
}

void DebugLines::DrawRay(Vector3 start, Vector3 direction, Color color, float duration) {
    DrawLine(start, start + direction, color, duration);
}

const std::vector<DebugLines::Line>& DebugLines::lines() { return store(); }

void DebugLines::EndFrame() {
    double now = Time::timeAsDouble();
    std::erase_if(store(), [now](const Line& l) { return l.until <= now; });
}

void DebugLines::Clear() { store().clear(); }

}  // namespace engine
