/*
 * Recording and running are separate: each recording method appends one tagged Command to
 * commands_ and touches no graphics state. Execute later walks the list in order and does the work
 * against the Context it is given. Names of temporaries are looked up only then, so a temporary
 * must be in the Context, usually through an earlier command, before another command uses it. The
 * list survives a run, so the same commands can run again with another camera's size and targets.
 */
#include "engine/render/CommandBuffer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

/// -n means the camera's size divided by n.
int TemporarySize(int requested, int cameraSize) {
    // Zero passes through here, so the division below never has a zero divisor. With -2 and a
    // camera 1080 pixels high the result is 540; with -4 and a camera 3 pixels wide the division
    // gives 0, which is raised to 1.
    if (requested >= 0) return requested;
    return std::max(1, cameraSize / -requested);
}

}  // namespace

void CommandBuffer::GetTemporaryRT(int nameID, int width, int height, int depthBuffer, FilterMode filter,
                                   RenderTextureFormat format) {
    Command c;
    c.kind = Command::Kind::GetTemporaryRT;
    c.nameID = nameID;
    c.width = width;
    c.height = height;
    c.depthBuffer = depthBuffer;
    c.filter = filter;
    c.format = format;
    commands_.push_back(std::move(c));
}

void CommandBuffer::ReleaseTemporaryRT(int nameID) {
    Command c;
    c.kind = Command::Kind::ReleaseTemporaryRT;
    c.nameID = nameID;
    commands_.push_back(std::move(c));
}

void CommandBuffer::Blit(RenderTargetId source, RenderTargetId destination,
                         std::shared_ptr<Material> material) {
    Command c;
    c.kind = Command::Kind::Blit;
    c.source = std::move(source);
    c.destination = std::move(destination);
    // The command shares ownership of the material, so it stays alive until the command is
    // cleared, even if the caller drops it.
    c.material = std::move(material);
    commands_.push_back(std::move(c));
}

void CommandBuffer::SetGlobalTexture(std::string globalName, RenderTargetId texture) {
    Command c;
    c.kind = Command::Kind::SetGlobalTexture;
    c.name = std::move(globalName);
    c.source = std::move(texture);
    commands_.push_back(std::move(c));
}

void CommandBuffer::SetGlobalFloat(std::string globalName, float value) {
    Command c;
    c.kind = Command::Kind::SetGlobalFloat;
    c.name = std::move(globalName);
    c.value = value;
    commands_.push_back(std::move(c));
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor) {
    Command c;
    c.kind = Command::Kind::ClearRenderTarget;
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.color = backgroundColor;
    commands_.push_back(std::move(c));
}

// The order decides which field counts: a built-in target wins over a held texture, and a held
// texture over a name. Only an unknown name is logged; a built-in target comes back as the context
// has it, null included.
RenderTexture* CommandBuffer::Resolve(const RenderTargetId& id, Context& context) const {
    switch (id.builtin) {
        case BuiltinTarget::CurrentActive: return context.currentTarget;
        case BuiltinTarget::CameraTarget: return context.cameraTarget;
        case BuiltinTarget::None: break;
    }
    // A texture that is not a render texture gives null here, as it cannot be drawn into.
    if (id.texture) return dynamic_cast<RenderTexture*>(id.texture.get());
    auto it = context.temporaries.find(id.nameID);
    if (it != context.temporaries.end()) return it->second.get();
    Log::Error("CommandBuffer \"" + name + "\": no render target \"" + Shader::IDToName(id.nameID) + "\".");
    return nullptr;
}

void CommandBuffer::Execute(Context& context) {
    ++executions_;
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Command::Kind::GetTemporaryRT: {
                auto& slot = context.temporaries[c.nameID];
                // Taking the same name twice releases the first texture before its slot is
                // overwritten.
                if (slot) RenderTexture::ReleaseTemporary(slot);
                slot = RenderTexture::GetTemporary(TemporarySize(c.width, context.cameraWidth),
                                                   TemporarySize(c.height, context.cameraHeight), c.depthBuffer,
                                                   c.format);
                slot->filterMode = c.filter;
                break;
            }
            case Command::Kind::ReleaseTemporaryRT: {
                auto it = context.temporaries.find(c.nameID);
                if (it == context.temporaries.end()) break;
                RenderTexture::ReleaseTemporary(it->second);
                context.temporaries.erase(it);
                break;
            }
            case Command::Kind::Blit: {
                // A held source is used directly because it may be a plain texture, which Resolve
                // would turn into null. If either end is missing, the copy is skipped and the
                // remaining commands still run.
                const Texture* from = c.source.texture ? c.source.texture.get() : Resolve(c.source, context);
                RenderTexture* to = Resolve(c.destination, context);
                if (from && to) Graphics::Blit(from, to, c.material.get());
                break;
            }
            case Command::Kind::SetGlobalTexture: {
                if (c.source.texture) {
                    Shader::SetGlobalTexture(c.name, c.source.texture);
                    break;
                }
                auto it = context.temporaries.find(c.source.nameID);
                if (it != context.temporaries.end()) Shader::SetGlobalTexture(c.name, it->second);
                break;
            }
            case Command::Kind::SetGlobalFloat: Shader::SetGlobalFloat(c.name, c.value); break;
            case Command::Kind::ClearRenderTarget:
                if (context.currentTarget) context.currentTarget->Clear(c.clearDepth, c.clearColor, c.color);
                break;
        }
    }
}

}  // namespace engine
