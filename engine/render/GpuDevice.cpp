/*
 * Owns the one GL context and creates, fills and releases the GL objects that stand for textures,
 * render targets and meshes. Get builds the device on first use through Start; each later call
 * first empties the queue of objects waiting for deletion, so GL deletion happens on the thread
 * that calls Get. Assets carry a GpuSlot with GL names and an upload revision, and a texture or
 * mesh is uploaded again when its revision differs from the slot's. Programs are built when first
 * used, and both Use overloads share `currentId_` to skip repeated glUseProgram calls.
 */
#include "engine/render/GpuDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/EglHeadlessContext.h"
#include "engine/render/GlApi.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// What the static functions share. `failed` is never reset, so a failed start is final for the
// run, and `deleteLock` guards the queue that other threads may fill.
struct DeviceState {
    std::unique_ptr<RenderContext> pendingContext;
    GpuDevice* device = nullptr;
    bool failed = false;
    std::mutex deleteLock;
    // Each entry copies the kind and the GL names out of a slot, so the slot itself may be gone by
    // the time they are deleted.
    std::vector<std::pair<GpuSlot::Kind, std::array<unsigned, 6>>> deletes;
};

DeviceState& state() {
    // Never destroyed: assets held by other statics may still hand their objects back at exit.
    static DeviceState* s = new DeviceState;
    return *s;
}

// The GL loader takes a plain function pointer with no user data, so the context to ask is parked
// here; Start sets it before calling Load.
RenderContext*& lookupContext() {
    static RenderContext* context = nullptr;
    return context;
}

void* LookupThroughContext(const char* name) { return lookupContext()->Lookup(name); }

// Compiles `parts` strings, joined in order as one source. A failure is reported through `error`
// alone: the shader name comes back either way, so that Link can attach and delete it without a
// special case.
unsigned CompileStage(GLenum stage, const char* const* sources, int parts, std::string& error) {
    unsigned shader = gl::CreateShader(stage);
    // Null lengths tell GL that each string ends at its terminating zero.
    gl::ShaderSource(shader, parts, sources, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled so that an empty log still gives a valid string; a longer log is cut to 1023
        // characters.
        char log[1024] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
    }
    return shader;
}

GLint WrapOf(TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp: return GL_CLAMP_TO_EDGE;
        case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
        case TextureWrapMode::Repeat: break;
    }
    return GL_REPEAT;
}

// The internal format is how GL stores the target; `type` is the component type for the transfer,
// which ReadTarget also uses to choose between float and byte reads.
struct TargetFormat {
    GLint internal;
    GLenum type;
};

TargetFormat FormatOf(RenderTextureFormat format) {
    switch (format) {
        // Half floats are stored, but transfers use GL_FLOAT and GL converts, so ReadTarget can
        // read them straight into Color.
        case RenderTextureFormat::ARGBHalf: return {GL_RGBA16F, GL_FLOAT};
        case RenderTextureFormat::ARGBFloat:
        // A Depth target is an ordinary colour texture with 32-bit float channels here; the real
        // depth buffer is a separate renderbuffer made by CreateTarget.
        case RenderTextureFormat::Depth: return {GL_RGBA32F, GL_FLOAT};
        case RenderTextureFormat::Default:
        case RenderTextureFormat::ARGB32: break;
    }
    return {GL_RGBA8, GL_UNSIGNED_BYTE};
}

}  // namespace

void GpuSlot::Free() {
    // A slot that never received GL objects returns early, without creating the device or taking
    // the queue's lock. The same test makes a second Free harmless, because Delete zeroes these
    // fields.
    if (uploaded == 0 && ids[0] == 0 && ids[1] == 0) return;
    GpuDevice::Delete(*this);
}

GpuSlot::~GpuSlot() { Free(); }

bool GpuDevice::UseContext(std::unique_ptr<RenderContext> context) {
    // A refused context is destroyed with the parameter, since ownership has already passed in.
    // Before the device exists, a later call replaces the context an earlier one left pending.
    if (state().device) return false;
    state().pendingContext = std::move(context);
    return true;
}

bool RenderContext::Install(std::unique_ptr<RenderContext> context) {
    if (GpuDevice::UseContext(std::move(context))) return true;
    Log::Error("RenderContext.Install: the renderer has started already; the context stays as it is.");
    return false;
}

GpuDevice* GpuDevice::Get() {
    DeviceState& s = state();
    if (s.device) {
        // Runs on every Get once the device exists, so objects dropped by other threads are
        // released before new work starts.
        s.device->FlushDeletes();
        return s.device;
    }
    // Without this, each draw call would try to make a context again and log the same error.
    if (s.failed) return nullptr;
    auto* device = new GpuDevice;
    // With nothing installed beforehand, the renderer falls back to a headless EGL context.
    device->context_ = s.pendingContext ? std::move(s.pendingContext) : std::make_unique<EglHeadlessContext>();
    std::string error;
    if (!device->Start(error)) {
        Log::Error("Renderer: no OpenGL 3.3 context (" + error + "); nothing is drawn.");
        s.failed = true;
        return nullptr;
    }
    s.device = device;
    return device;
}

// Order matters: the context becomes current, the lookup is pointed at it, and only after Load are
// the gl:: pointers usable. The rest creates the objects every later draw relies on.
bool GpuDevice::Start(std::string& error) {
    if (!context_->MakeCurrent(error)) return false;
    lookupContext() = context_.get();
    const char* missing = nullptr;
    if (!gl::Load(LookupThroughContext, &missing)) {
        error = std::string("missing ") + missing;
        return false;
    }
    // GL pads rows to 4 bytes by default. A one-byte coverage texture 5 texels wide would then be
    // read as 8 bytes per row and come out skewed; alignment 1 matches the tightly packed arrays
    // used here.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::GenTextures(1, &white_);
    gl::BindTexture(GL_TEXTURE_2D, white_);
    const unsigned char white[4] = {255, 255, 255, 255};
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with a single level the texture would be
    // incomplete and would not sample as white.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A core profile refuses to draw with no vertex array bound, even when the program reads no
    // attributes; this one serves BindNoVertices.
    gl::GenVertexArrays(1, &emptyArray_);
    gl::GenVertexArrays(1, &streamArray_);
    gl::GenBuffers(1, &streamBuffer_);
    gl::BindVertexArray(streamArray_);
    // glVertexAttribPointer records the buffer bound at that moment, so the stream buffer must be
    // bound first. Stream later resizes the same buffer name, which keeps these pointers valid.
    gl::BindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    // QuadVertex is nine floats, so the stride is 36 bytes, with position at 0, uv at 12 and
    // colour at 20.
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    // Attribute numbers match BindMesh: 0 position, 1 normal, 2 uv, 3 colour. Streamed vertices
    // have no normal, so 1 stays disabled and takes the constant the draw code sets.
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    // The comma expression stores the message and yields false, so a pending GL error makes Start
    // fail.
    return gl::GetError() == GL_NO_ERROR || (error = "GL errors while setting up", false);
}

namespace {

/// The program of two stages; 0 with `error` set when it does not build.
unsigned Link(const char* vertexSource, const char* const* fragmentSources, int fragmentParts, std::string& error) {
    // Both stages are compiled before either result is looked at; if both fail, `error` holds the
    // fragment stage's log.
    unsigned vertex = CompileStage(GL_VERTEX_SHADER, &vertexSource, 1, error);
    unsigned fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSources, fragmentParts, error);
    unsigned id = gl::CreateProgram();
    gl::AttachShader(id, vertex);
    gl::AttachShader(id, fragment);
    gl::LinkProgram(id);
    // Attached shaders are only marked here; GL frees them together with the program.
    gl::DeleteShader(vertex);
    gl::DeleteShader(fragment);
    GLint ok = 0;
    gl::GetProgramiv(id, GL_LINK_STATUS, &ok);
    // A failed stage also makes linking fail, so the link log is taken only when no compile error
    // would be overwritten by it.
    if (!ok && error.empty()) {
        char log[1024] = {};
        gl::GetProgramInfoLog(id, sizeof log, nullptr, log);
        error = log;
    }
    // The name is returned even after a failed build, so callers must judge by `error` and not by
    // the id.
    return id;
}

bool EndsWith(const std::string& s, std::string_view end) {
    // Strictly longer than the suffix, so a uniform called just "_ST" does not match and leave an
    // empty property name.
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void GpuDevice::Compile(Program program) {
    // Indexed by the value of Program, so the order must follow the enum: Mesh, Quad, Blit. Mesh
    // and Quad share a vertex stage and thus the same matrix uniforms.
    static const std::pair<const char*, const char*> sources[] = {
        {shaders::kMeshVertex, shaders::kMeshFragment},
        {shaders::kMeshVertex, shaders::kQuadFragment},
        {shaders::kBlitVertex, shaders::kBlitFragment},
    };
    auto [vertexSource, fragmentSource] = sources[static_cast<int>(program)];
    std::string error;
    unsigned id = Link(vertexSource, &fragmentSource, 1, error);
    if (!error.empty()) Log::Error("Renderer: a built-in shader program does not build: " + error);
    programs_[static_cast<int>(program)].id = id;
}

void GpuDevice::Use(Program program) {
    ProgramState& p = programs_[static_cast<int>(program)];
    // Built on first use; the nonzero id stored by Compile keeps later calls from building it
    // again.
    if (!p.id) Compile(program);
    if (currentId_ != p.id) gl::UseProgram(p.id);
    currentId_ = p.id;
}

// Looks the name up among those already asked for, and asks GL only once per name. The program
// must have been built, so Use comes first. A location of -1 is cached as well, and GL ignores
// values set to it.
int GpuDevice::Uniform(Program program, const char* name) {
    ProgramState& p = programs_[static_cast<int>(program)];
    for (const auto& [known, location] : p.uniforms)
        if (known == name) return location;
    int location = gl::GetUniformLocation(p.id, name);
    p.uniforms.emplace_back(name, location);
    return location;
}

const GpuDevice::CodeProgram& GpuDevice::Use(const ShaderCode& code, bool blit) {
    // The cache key is the address of the code plus the vertex stage, so the same code used for a
    // mesh and for a blit gives two programs. The ShaderCode object must therefore stay at its
    // address while the device lives.
    std::pair<const ShaderCode*, bool> key(&code, blit);
    for (auto& [known, program] : codePrograms_)
        if (known == key) {
            // A cached failure has id 0 and leaves the current program alone; callers test the id
            // and skip the draw.
            if (program->id && currentId_ != program->id) gl::UseProgram(program->id);
            if (program->id) currentId_ = program->id;
            return *program;
        }
    // Held by pointer so that references handed out earlier stay valid when `codePrograms_` grows.
    auto program = std::make_unique<CodeProgram>();
    std::string error;
    // The prelude comes first so that the project's code can use what it declares. Code without a
    // fragment part gets an empty main and still links.
    const char* parts[] = {shaders::kCodePrelude, code.fragment ? code.fragment : "void main() {}"};
    unsigned id = Link(blit ? shaders::kBlitVertex : shaders::kMeshVertex, parts, 2, error);
    if (!error.empty()) {
        Log::Error("Renderer: shader code does not build: " + error);
        gl::DeleteProgram(id);
    } else {
        program->id = id;
        // Must be current before the loop, because glUniform1i below writes to the current
        // program.
        gl::UseProgram(id);
        currentId_ = id;
        GLint count = 0;
        gl::GetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
        int unit = 0;
        for (GLint i = 0; i < count; ++i) {
            char raw[256] = {};
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            gl::GetActiveUniform(id, static_cast<GLuint>(i), sizeof raw, &length, &size, &type, raw);
            // `length` leaves out the terminating zero, so it is exactly the name's length.
            std::string name(raw, static_cast<size_t>(length));
            // GL reports an array under its first element, such as "uOffsets[0]"; cutting at the
            // bracket gives "uOffsets", the name compared below.
            if (auto bracket = name.find('['); bracket != std::string::npos) name.resize(bracket);
            int location = gl::GetUniformLocation(id, name.c_str());
            using Kind = CodeProgram::Binding::Kind;
            // The renderer's own uniforms are picked out by name before any test of type;
            // otherwise a vec4 such as uScreen would become a material property. Those the program
            // lacks keep location -1.
            if (name == "uModel") program->model = location;
            else if (name == "uViewProjection") program->viewProjection = location;
            else if (name == "uNormalMatrix") program->normalMatrix = location;
            else if (name == "uToLight") program->toLight = location;
            else if (name == "uEye") program->eye = location;
            else if (name == "uScreen") program->screen = location;
            else if (name == "uTime") program->time = location;
            else if (name == "uTaps") program->taps = location;
            else if (name == "uOffsets") program->offsets = location;
            else if (name == "uReceiveShadows") program->receiveShadows = location;
            else if (type == GL_SAMPLER_2D) {
                // Each sampler gets the next unit, counting from 0. The value stays with the
                // program, so it is set once here and draws only bind textures to that unit.
                gl::Uniform1i(location, unit);
                program->bindings.push_back({Kind::Texture, location, name, unit++});
            } else if (type == GL_FLOAT_VEC4 && EndsWith(name, "_ST")) {
                // The three characters of "_ST" come off: "_MainTex_ST" is stored as "_MainTex",
                // the texture whose scale and offset are asked for. This test and the next must
                // precede the plain vec4 case, which would take both.
                program->bindings.push_back({Kind::TextureST, location, name.substr(0, name.size() - 3), 0});
            } else if (type == GL_FLOAT_VEC4 && EndsWith(name, "_TexelSize")) {
                // "_TexelSize" is ten characters, so "_MainTex_TexelSize" also becomes "_MainTex".
                program->bindings.push_back({Kind::TexelSize, location, name.substr(0, name.size() - 10), 0});
            } else if (type == GL_FLOAT_VEC4) {
                program->bindings.push_back({Kind::Vector, location, name, 0});
            } else if (type == GL_FLOAT_MAT4) {
                program->bindings.push_back({Kind::Matrix, location, name, 0});
            } else if (type == GL_FLOAT) {
                program->bindings.push_back({Kind::Float, location, name, 0});
            } else {
                // Logged only while building, so once per program; an int or a vec2, for example,
                // ends up here and keeps its initial value.
                Log::Warning("Renderer: shader uniform \"" + name + "\" is of a type the renderer does not set.");
            }
        }
    }
    // Failed builds are stored too, which is what stops them from being compiled and logged again
    // on each draw.
    codePrograms_.emplace_back(key, std::move(program));
    return *codePrograms_.back().second;
}

void GpuDevice::BindWhite(int unit) {
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    gl::BindTexture(GL_TEXTURE_2D, white_);
}

// Render targets already live on the device and are only created when missing, while ordinary
// textures are uploaded whenever their revision differs from the slot's. Filter and wrap are set
// on each bind, so changing them needs no new revision.
void GpuDevice::BindTexture(const Texture& texture, int unit) {
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    GpuSlot& slot = texture.gpu();
    auto* target = dynamic_cast<const RenderTexture*>(&texture);
    if (target) {
        if (!slot.ids[0]) CreateTarget(const_cast<RenderTexture&>(*target));
        gl::BindTexture(GL_TEXTURE_2D, slot.ids[0]);
    } else {
        if (!slot.ids[0]) gl::GenTextures(1, &slot.ids[0]);
        gl::BindTexture(GL_TEXTURE_2D, slot.ids[0]);
        if (slot.uploaded != texture.revision()) {
            const std::vector<Color>& texels = texture.texels();
            // At least one texel each way, so that an empty texture still gets valid storage.
            int w = std::max(1, texture.width()), h = std::max(1, texture.height());
            if (const std::vector<unsigned char>* coverage = texture.coverage()) {
                gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, coverage->data());
                // Coverage has one channel. The swizzle makes it read as white with the coverage
                // in alpha, so a stored 128 samples as (1, 1, 1, 0.502) and can be tinted like any
                // other texture.
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
            } else if (texture.isFloat()) {
                // If the texel count does not match the size, null is passed: GL allocates the
                // storage but leaves its contents undefined, instead of reading past the end of
                // the vector.
                gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, h, 0, GL_RGBA, GL_FLOAT,
                               texels.size() == static_cast<size_t>(w) * h ? texels.data() : nullptr);
            } else {
                // Float colours become bytes by clamping to 0..1 and rounding: 0.5 gives 127.5,
                // stored as 128, and 1.7 gives 255. The scratch vector keeps its capacity between
                // uploads.
                uploadScratch_.resize(texels.size() * 4);
                for (size_t i = 0; i < texels.size(); ++i) {
                    const float c[4] = {texels[i].r, texels[i].g, texels[i].b, texels[i].a};
                    for (int k = 0; k < 4; ++k)
                        uploadScratch_[i * 4 + k] =
                            static_cast<unsigned char>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
                }
                gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                               uploadScratch_.size() == static_cast<size_t>(w) * h * 4 ? uploadScratch_.data()
                                                                                     : nullptr);
            }
            // Built from level 0, so it has to follow the upload and be repeated after each one.
            if (texture.mipmapped()) gl::GenerateMipmap(GL_TEXTURE_2D);
            slot.uploaded = texture.revision();
        }
    }
    bool point = texture.filterMode == FilterMode::Point;
    // Targets get a single level in CreateTarget, so a mipmapped filter would leave them
    // incomplete.
    bool mips = !target && texture.mipmapped() && !point;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture.wrapMode));
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture.wrapMode));
}

// Makes the colour texture, the framebuffer and its depth buffer, and leaves that framebuffer
// bound. Callers run it only while the slot has no name, so a new size or format takes effect only
// after the slots have been freed.
void GpuDevice::CreateTarget(RenderTexture& target) {
    GpuSlot& color = target.gpu();
    GpuSlot& frame = target.framebufferSlot();
    TargetFormat format = FormatOf(target.format());
    gl::GenTextures(1, &color.ids[0]);
    gl::ActiveTexture(GL_TEXTURE0 + MainUnit);
    gl::BindTexture(GL_TEXTURE_2D, color.ids[0]);
    gl::TexImage2D(GL_TEXTURE_2D, 0, format.internal, target.width(), target.height(), 0, GL_RGBA, format.type,
                   nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Targets have no content revision here; 1 just marks the slot as holding something.
    color.uploaded = 1;
    gl::GenFramebuffers(1, &frame.ids[0]);
    gl::BindFramebuffer(GL_FRAMEBUFFER, frame.ids[0]);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.ids[0], 0);
    // Every target gets a depth buffer: cameras draw with depth tests even into targets asked for without one.
    gl::GenRenderbuffers(1, &frame.ids[1]);
    gl::BindRenderbuffer(GL_RENDERBUFFER, frame.ids[1]);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width(), target.height());
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frame.ids[1]);
    frame.uploaded = 1;
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: render target \"" + target.name + "\" is not complete.");
    gl::ClearColor(0, 0, 0, 0);
    gl::ClearDepth(1.0);
    // glClear obeys the scissor and the write masks left by earlier draws, so all are opened
    // first; otherwise parts of the new target would keep undefined contents.
    gl::Disable(GL_SCISSOR_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

unsigned GpuDevice::Framebuffer(RenderTexture& target) {
    if (!target.framebufferSlot().ids[0]) CreateTarget(target);
    return target.framebufferSlot().ids[0];
}

void GpuDevice::BindTarget(RenderTexture& target) {
    // Sets the viewport to the whole target, so a caller that wants a smaller one must set it
    // after this call.
    gl::BindFramebuffer(GL_FRAMEBUFFER, Framebuffer(target));
    gl::Viewport(0, 0, target.width(), target.height());
    target.MarkDrawn();
}

// Leaves the target bound as the framebuffer. `out` is resized to width times height, whatever it
// held.
void GpuDevice::ReadTarget(RenderTexture& target, std::vector<Color>& out) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, Framebuffer(target));
    size_t n = static_cast<size_t>(target.width()) * target.height();
    out.resize(n);
    if (FormatOf(target.format()).type == GL_FLOAT) {
        // GL writes straight into the vector, which relies on Color being four packed floats in r,
        // g, b, a order.
        gl::ReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_FLOAT, out.data());
        return;
    }
    uploadScratch_.resize(n * 4);
    gl::ReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, uploadScratch_.data());
    const unsigned char* p = uploadScratch_.data();
    for (size_t i = 0; i < n; ++i, p += 4) out[i] = Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

int GpuDevice::BindMesh(const Mesh& mesh) {
    GpuSlot& slot = mesh.gpu();
    // One vertex array and five buffers: positions, normals, uvs, colours and indices in ids[1] to
    // ids[5]. FlushDeletes releases them by the same layout.
    if (!slot.ids[0]) {
        gl::GenVertexArrays(1, &slot.ids[0]);
        gl::GenBuffers(5, &slot.ids[1]);
    }
    // Bound before anything else, because the attribute and index buffer settings below are
    // recorded in the bound vertex array. On an unchanged mesh this bind is all that is needed.
    gl::BindVertexArray(slot.ids[0]);
    if (slot.uploaded == mesh.revision()) return slot.count;
    auto upload = [&](int attribute, unsigned buffer, int components, const void* data, size_t count) {
        // A missing channel is switched off, so the shader reads the constant value DrawMesh sets.
        // It must be done on each upload, as the mesh may have had that channel before.
        if (count == 0) {
            gl::DisableVertexAttribArray(attribute);
            return;
        }
        gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
        // `count` is in elements: 100 normals of 3 components take 1200 bytes. Each element must
        // be packed floats, since the stride below is 0.
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * components * sizeof(float)), data,
                       GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(attribute);
        gl::VertexAttribPointer(attribute, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    upload(0, slot.ids[1], 3, mesh.vertices().data(), mesh.vertices().size());
    upload(1, slot.ids[2], 3, mesh.normals().data(), mesh.normals().size());
    upload(2, slot.ids[3], 2, mesh.uv().data(), mesh.uv().size());
    upload(3, slot.ids[4], 4, mesh.colors().data(), mesh.colors().size());
    // This binding belongs to the vertex array, so DrawMesh needs no index buffer bind of its own.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.ids[5]);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(int)),
                   mesh.triangles().data(), GL_STATIC_DRAW);
    slot.count = static_cast<int>(mesh.triangles().size());
    slot.uploaded = mesh.revision();
    return slot.count;
}

void GpuDevice::Stream(const QuadVertex* vertices, int count) {
    gl::BindVertexArray(streamArray_);
    gl::BindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    size_t bytes = static_cast<size_t>(count) * sizeof(QuadVertex);
    // Grows at least twofold to keep reallocation rare: with 216 bytes held, a request for 252
    // allocates 432. Smaller batches reuse the storage and overwrite its start.
    if (bytes > streamCapacity_) {
        streamCapacity_ = std::max(bytes, streamCapacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
}

void GpuDevice::Finish() { gl::Finish(); }

void GpuDevice::BindNoVertices() { gl::BindVertexArray(emptyArray_); }

void GpuDevice::Delete(GpuSlot& slot) {
    DeviceState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.deleteLock);
        // With no device there are no GL objects to release, so nothing is queued.
        if (s.device) s.deletes.emplace_back(slot.kind, slot.ids);
    }
    // Zeroed at once, so the slot's destructor queues nothing twice and a later bind creates fresh
    // objects.
    slot.ids = {};
    slot.uploaded = 0;
    slot.count = 0;
}

void GpuDevice::FlushDeletes() {
    DeviceState& s = state();
    std::vector<std::pair<GpuSlot::Kind, std::array<unsigned, 6>>> deletes;
    {
        std::lock_guard<std::mutex> lock(s.deleteLock);
        if (s.deletes.empty()) return;
        // Taken out in one swap, so the lock is not held during GL calls and other threads can go
        // on queueing.
        deletes.swap(s.deletes);
    }
    for (auto& [kind, ids] : deletes) {
        switch (kind) {
            case GpuSlot::Texture:
                if (ids[0]) gl::DeleteTextures(1, &ids[0]);
                break;
            case GpuSlot::Framebuffer:
                if (ids[0]) gl::DeleteFramebuffers(1, &ids[0]);
                if (ids[1]) gl::DeleteRenderbuffers(1, &ids[1]);
                break;
            case GpuSlot::Mesh:
                if (ids[0]) gl::DeleteVertexArrays(1, &ids[0]);
                // Buffers are generated five at a time from ids[1]; GL ignores zero names.
                gl::DeleteBuffers(5, &ids[1]);
                break;
        }
    }
}

}  // namespace engine

namespace engine {

// Numbers start at 1, so none equals the 0 that Delete leaves in `uploaded`. Relaxed order is
// enough, because only the uniqueness of the number matters, not the order of other memory
// accesses.
uint64_t NextContentRevision() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
