#pragma once
#include <array>
#include <cstdint>

namespace engine {

/// A number that is never handed out twice: textures and meshes take a new one at every change of their
/// contents, so the renderer can tell whether what it uploaded is still current (also when an asset is freed and
/// another is made at the same address).
uint64_t NextContentRevision();

/// The GL objects that hold an asset's copy on the device. A copy of an asset starts without them (it uploads
/// its own); assigning one asset over another keeps the objects but marks them stale; the destructor hands them
/// to the device for deletion on the rendering thread.
struct GpuSlot {
    enum Kind { Texture, Framebuffer, Mesh };
    /// Texture: {texture}. Framebuffer: {framebuffer, depth renderbuffer}. Mesh: {vertex array, position, normal,
    /// uv, colour, index buffer}.
    std::array<unsigned, 6> ids{};
    /// The content revision last uploaded; 0 for none.
    uint64_t uploaded = 0;
    int count = 0;  ///< Mesh: indices uploaded
    Kind kind;

    explicit GpuSlot(Kind k) : kind(k) {}
    GpuSlot(const GpuSlot& other) : kind(other.kind) {}
    GpuSlot& operator=(const GpuSlot&) {
        uploaded = 0;
        return *this;
    }
    ~GpuSlot();
    /// Hands the objects to the device for deletion now and empties the slot.
    void Free();
};

}  // namespace engine
