#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/GpuSlot.h"

namespace engine {

class Mesh;
class RenderContext;
struct ShaderCode;
class RenderTexture;
class Texture;

/// One vertex of what is drawn from vertices made each frame (UI, text, GUI, lines, particles, sprites).
struct QuadVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

/// The OpenGL device behind the renderer: its context (made on first use), its programs, and the device copies
/// of textures, render targets and meshes, uploaded when their contents change. Main thread only, but for the
/// deletion queue, which any thread may fill (an asset may die where its last owner lets go of it).
class GpuDevice {
public:
    enum class Program { Mesh, Quad, Blit, Count };
    /// Texture units the programs read.
    enum Unit { MainUnit = 0, ProjectedUnit = 1 };

    /// The device, its context made current; null when no context can be made (the reason logged once).
    static GpuDevice* Get();
    /// Sets the context the device will use; false once the device exists.
    static bool UseContext(std::unique_ptr<RenderContext> context);
    /// Queues the slot's objects for deletion (any thread).
    static void Delete(GpuSlot& slot);

    /// Makes `program` current; its uniform `name`'s location (cached).
    void Use(Program program);
    int Uniform(Program program, const char* name);

    /// A program of the project's own shader code (see ShaderLibrary), after the mesh or the blit vertex stage:
    /// the locations of the values the renderer sets and the list of those read by name.
    struct CodeProgram {
        struct Binding {
            enum class Kind { Float, Vector, Matrix, Texture, TextureST, TexelSize };
            Kind kind;
            int location;
            std::string name;  ///< the property read (without its _ST or _TexelSize suffix)
            int unit;          ///< textures
        };
        unsigned id = 0;  ///< 0 when the code does not build (logged once)
        int model = -1, viewProjection = -1, normalMatrix = -1, toLight = -1, eye = -1, screen = -1, time = -1,
            taps = -1, offsets = -1, receiveShadows = -1;
        std::vector<Binding> bindings;
    };
    /// Makes the code's program current (building it on first use).
    const CodeProgram& Use(const ShaderCode& code, bool blit);

    /// Binds `texture` to `unit`, uploading its pixels when they changed, with its wrap and filter modes.
    void BindTexture(const Texture& texture, int unit);
    /// A 1 x 1 white texture on `unit` (for programs that always read one).
    void BindWhite(int unit);
    /// Makes `target` the framebuffer drawn into (creating it) and marks its pixels as drawn; the viewport is the
    /// whole target.
    void BindTarget(RenderTexture& target);
    /// The target's pixels, bottom row first, into `out` (8-bit formats as multiples of 1/255).
    void ReadTarget(RenderTexture& target, std::vector<Color>& out);
    /// The framebuffer of a target (creating it); for a context that shows the screen.
    unsigned Framebuffer(RenderTexture& target);

    /// Binds the mesh's vertex array, uploading it when it changed; the number of indices to draw.
    int BindMesh(const Mesh& mesh);
    /// Binds the streaming vertex array holding `vertices` (replacing what it held).
    void Stream(const QuadVertex* vertices, int count);
    /// Binds a vertex array without attributes (for programs that make their own vertices).
    void BindNoVertices();

    /// Waits until the device has done everything asked of it (timing).
    void Finish();

    RenderContext& context() { return *context_; }

private:
    GpuDevice() = default;
    bool Start(std::string& error);
    void Compile(Program program);
    void FlushDeletes();
    void CreateTarget(RenderTexture& target);

    struct ProgramState {
        unsigned id = 0;
        std::vector<std::pair<std::string, int>> uniforms;
    };

    std::unique_ptr<RenderContext> context_;
    ProgramState programs_[static_cast<int>(Program::Count)];
    std::vector<std::pair<std::pair<const ShaderCode*, bool>, std::unique_ptr<CodeProgram>>> codePrograms_;
    unsigned currentId_ = 0;
    unsigned white_ = 0;
    unsigned emptyArray_ = 0;
    unsigned streamArray_ = 0;
    unsigned streamBuffer_ = 0;
    size_t streamCapacity_ = 0;
    std::vector<unsigned char> uploadScratch_;
};

}  // namespace engine
