/*
 * Logs each blit and then performs it on the device. The public blit calls go through Record and
 * then Copy, so a blit whose pixels are skipped still appears in the log. Both helpers take a null
 * destination as the screen image, which is made on first use. The log, that image and the
 * screen-wanted flag share one function-local state, which Reset replaces.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <memory>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/GpuDraw.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SystemInfo.h"

namespace engine {
namespace {

struct GraphicsState {
    /// The first `blitCount` are the log; the records after them keep their room for the next blits.
    std::vector<Graphics::BlitRecord> blits;
    // Records at or past this index are leftovers and must not be read as log entries.
    size_t blitCount = 0;
    std::unique_ptr<RenderTexture> screen;
    bool screenWanted = false;
};

GraphicsState& graphics() {
    static GraphicsState s;
    return s;
}

std::string_view NameOf(const Texture* t, bool isDestination) {
    if (!t) return isDestination ? "<screen>" : "";
    return t->name;
}

constexpr size_t kKeptBlits = 2048;

// Overwrites a record in place, so every field must be assigned here or it would keep the value of
// an earlier blit.
void Record(Graphics::BlitRecord::Kind kind, const Texture* source, RenderTexture* destination,
            const Material* material, std::initializer_list<Vector2> offsets) {
    GraphicsState& g = graphics();
    // At 2048 records the newest 1024 move to the front, so the next blit is written at index 1024
    // and the log then holds 1025.
    if (g.blitCount == kKeptBlits) {
        // The older half goes to the back, where its records are written over in turn.
        std::rotate(g.blits.begin(), g.blits.begin() + kKeptBlits / 2, g.blits.end());
        g.blitCount = kKeptBlits / 2;
    }
    if (g.blits.empty()) {
        // Every record made at once, its names with room for the usual ones: later blits make nothing.
        g.blits.resize(kKeptBlits);
        for (Graphics::BlitRecord& r : g.blits)
            for (std::string* name : {&r.source, &r.destination, &r.material}) name->reserve(47);
    }
    RenderTexture& target = destination ? *destination : Graphics::screen();
    Graphics::BlitRecord& r = g.blits[g.blitCount++];
    r.kind = kind;
    r.source.assign(NameOf(source, false));
    r.destination.assign(NameOf(destination, true));
    r.material.assign(material ? std::string_view(material->name) : std::string_view());
    // Taps beyond the array's 16 are left out of the record: 20 offsets log a tapCount of 16.
    r.tapCount = static_cast<int>(std::min<size_t>(offsets.size(), r.taps.size()));
    std::copy_n(offsets.begin(), r.tapCount, r.taps.begin());
    r.width = target.width();
    r.height = target.height();
    r.frame = Time::frameCount();
}

void Copy(const Texture* source, RenderTexture* destination, std::initializer_list<Vector2> offsets,
          const Material* material) {
    if (!source) return;
    RenderTexture& target = destination ? *destination : Graphics::screen();
    RenderTexture* screen = &Graphics::screen();
    // The screen's image takes part in a blit only while it is wanted, whether it is the source or
    // the target.
    if ((&target == screen || source == screen) && !Graphics::screenWanted()) return;
    auto* sourceTarget = dynamic_cast<const RenderTexture*>(source);
    if (sourceTarget && !sourceTarget->IsCreated()) return;
    MaterialCode code;
    // If the library finds no code for the shader, code.code stays null and the blit falls back to
    // a plain copy or an average of the taps.
    if (material) {
        code.code = ShaderLibrary::Find(material->shader);
        code.material = material;
    }
    GpuDraw::Blit(*source, target, offsets.begin(), static_cast<int>(offsets.size()), code);
}

}  // namespace

void Graphics::Blit(const Texture* source, RenderTexture* destination) {
    Record(BlitRecord::Kind::Copy, source, destination, nullptr, {});
    Copy(source, destination, {}, nullptr);
}

void Graphics::Blit(const Texture* source, RenderTexture* destination, Material* material, int /*pass*/) {
    // Forwards before recording, so the blit is logged once, as a Copy.
    if (!material) return Blit(source, destination);
    Record(BlitRecord::Kind::Material, source, destination, material, {});
    Copy(source, destination, {}, material);
}

void Graphics::BlitMultiTap(const Texture* source, RenderTexture* destination, Material* material,
                            std::initializer_list<Vector2> offsets) {
    Record(BlitRecord::Kind::MultiTap, source, destination, material, offsets);
    Copy(source, destination, offsets, material);
}

std::span<const Graphics::BlitRecord> Graphics::blits() {
    // The span views the live log: a later blit may overwrite or reorder what it shows, and Reset
    // frees it.
    return std::span<const BlitRecord>(graphics().blits.data(), graphics().blitCount);
}
void Graphics::ClearBlits() { graphics().blitCount = 0; }

RenderTexture& Graphics::screen() {
    auto& s = graphics().screen;
    // A size change replaces the object, so a reference kept from an earlier call dangles
    // afterwards.
    if (!s || s->width() != Screen::width() || s->height() != Screen::height()) {
        s = std::make_unique<RenderTexture>(Screen::width(), Screen::height(), 24);
        s->name = "<screen>";
    }
    return *s;
}

bool Graphics::screenWanted() { return graphics().screenWanted || ScreenCapture::keepScreenImage; }
void Graphics::setScreenWanted(bool wanted) { graphics().screenWanted = wanted; }

void Graphics::Reset() {
    // Also empties the record vector, so the next blit allocates all its records again.
    graphics() = GraphicsState{};
    RenderTexturePool::Reset();
    RenderTexture::setActive(nullptr);
    SystemInfo::supportsImageEffects = true;
}

}  // namespace engine
