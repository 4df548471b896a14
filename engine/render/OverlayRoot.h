#pragma once

namespace engine {

class SceneObject;

/// Marks a component whose object's hierarchy is drawn over the cameras in screen space (the UI canvas): cameras
/// leave the sprite renderers under it to it.
class OverlayRoot {
public:
    virtual ~OverlayRoot() = default;
    /// Whether `go` or an object above it carries an enabled overlay root.
    static bool Under(const SceneObject& go);

protected:
    virtual bool overlayEnabled() const = 0;
};

}  // namespace engine
