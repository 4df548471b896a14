#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace GV {

class GVFolderUtilsEditor;

/// A stored camera pose: world position and world Euler angles in degrees. The pad camera keeps it live.
class CameraSavePosRot {
public:
    /// The file name the editor's asset menu gives a new one.
    static constexpr const char* kDefaultName = "New CameraSavePosRot";

    engine::Vector3 position;
    engine::Vector3 eulerAngles;

    /// The stored form: the fields by name in declaration order, floats written exactly.
    std::string Store() const;
    /// Null (with the reason logged) when the text is not a stored pose.
    static std::shared_ptr<CameraSavePosRot> Restore(std::string_view text);
    static void RegisterAssetType(GVFolderUtilsEditor& editor);
};

}  // namespace GV
