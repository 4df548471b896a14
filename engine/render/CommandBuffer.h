#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RenderTargetId.h"
#include "engine/render/TextureSettings.h"

namespace engine {

class Material;

/// A list of rendering commands recorded once and run by a camera each time it renders, at the camera event it
/// is attached to (Camera::AddCommandBuffer).
class CommandBuffer {
public:
    struct Command {
        enum class Kind {
            GetTemporaryRT,
            ReleaseTemporaryRT,
            Blit,
            SetGlobalTexture,
            SetGlobalFloat,
            ClearRenderTarget,
        };
        Kind kind = Kind::Blit;
        int nameID = -1;       ///< GetTemporaryRT, ReleaseTemporaryRT
        std::string name;      ///< SetGlobalTexture, SetGlobalFloat: the global's name
        int width = 0;         ///< GetTemporaryRT: pixels, or -n for the camera's size divided by n
        int height = 0;
        int depthBuffer = 0;
        FilterMode filter = FilterMode::Point;
        RenderTextureFormat format = RenderTextureFormat::Default;
        RenderTargetId source;       ///< Blit; SetGlobalTexture's texture
        RenderTargetId destination;  ///< Blit
        std::shared_ptr<Material> material;  ///< Blit, may be null
        float value = 0.0f;                  ///< SetGlobalFloat
        Color color;                         ///< ClearRenderTarget
        bool clearDepth = false;
        bool clearColor = false;
    };

    /// What a camera hands to the commands it runs. Temporaries taken by the commands and not released by them
    /// stay in `temporaries` until the camera has finished rendering.
    struct Context {
        RenderTexture* currentTarget = nullptr;
        RenderTexture* cameraTarget = nullptr;
        int cameraWidth = 1;
        int cameraHeight = 1;
        std::map<int, std::shared_ptr<RenderTexture>> temporaries;
    };

    std::string name;

    void GetTemporaryRT(int nameID, int width, int height, int depthBuffer = 0,
                        FilterMode filter = FilterMode::Point,
                        RenderTextureFormat format = RenderTextureFormat::Default);
    void ReleaseTemporaryRT(int nameID);
    void Blit(RenderTargetId source, RenderTargetId destination,
              std::shared_ptr<Material> material = nullptr);
    void SetGlobalTexture(std::string globalName, RenderTargetId texture);
    void SetGlobalFloat(std::string globalName, float value);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
    /// Removes every command.
    void Clear() { commands_.clear(); }

    const std::vector<Command>& commands() const { return commands_; }
    int sizeInBytes() const { return static_cast<int>(commands_.size() * sizeof(Command)); }
    /// How often a camera ran this buffer (tests).
    int executions() const { return executions_; }

    /// Runs the commands in order (the camera's render calls this).
    void Execute(Context& context);

private:
    RenderTexture* Resolve(const RenderTargetId& id, Context& context) const;

    std::vector<Command> commands_;
    int executions_ = 0;
};

}  // namespace engine
