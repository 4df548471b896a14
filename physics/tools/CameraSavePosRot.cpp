/*
 * A camera pose is turned into two labelled text lines and parsed back, and both directions are
 * handed to the editor as the asset type's converters. The labels and their order must match on
 * both sides, or stored poses stop loading.
 */
#include "physics/tools/CameraSavePosRot.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Log.h"
#include "physics/dynamics/GVFolderUtilsEditor.h"

namespace GV {

std::string CameraSavePosRot::Store() const {
    char buf[160];
    // Nine significant digits bring a float back unchanged.
    std::snprintf(buf, sizeof buf, "position %.9g %.9g %.9g\neulerAngles %.9g %.9g %.9g\n", position.x, position.y,
                  position.z, eulerAngles.x, eulerAngles.y, eulerAngles.z);
    return buf;
}

std::shared_ptr<CameraSavePosRot> CameraSavePosRot::Restore(std::string_view text) {
    std::istringstream in{std::string(text)};
    auto pose = std::make_shared<CameraSavePosRot>();
    std::string p, e;
    engine::Vector3& a = pose->position;
    engine::Vector3& b = pose->eulerAngles;
    const bool ok = static_cast<bool>(in >> p >> a.x >> a.y >> a.z >> e >> b.x >> b.y >> b.z) &&
                    p == "position" && e == "eulerAngles";
    // Adding the six components tests them together: one infinity or NaN makes the sum non-finite.
    if (!ok || !std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z)) {
        engine::Log::Error("Stored camera pose is not readable");
        return nullptr;
    }
    return pose;
}

void CameraSavePosRot::RegisterAssetType(GVFolderUtilsEditor& editor) {
    editor.RegisterAssetType<CameraSavePosRot>([](const CameraSavePosRot& pose) { return pose.Store(); },
                                               [](const std::string& bytes) { return Restore(bytes); });
}

}  // namespace GV
