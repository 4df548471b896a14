/*
 * Passes a field's pixels from the stepping thread to a texture on the main thread.
 */
#include "effects/RippleUpload.h"

#include "engine/core/Dispatcher.h"

using namespace engine;

void QueueRippleUpload(const std::shared_ptr<RippleField>& field, const std::shared_ptr<std::atomic<bool>>& pending,
                       std::function<std::shared_ptr<Texture2D>()> target) {
    if (pending->exchange(true)) return;
    MainThreadDispatcher::Enqueue([field, pending, target = std::move(target)] {
        // Cleared before the pixels are read, so a step that finishes after the copy can queue its
        // own upload instead of being dropped.
        pending->store(false);
        std::shared_ptr<Texture2D> texture = target();
        if (!texture) return;
        field->ReadPixels([&](const std::vector<Color>& pix) { texture->SetPixels(pix); });
        texture->Apply(true);
    });
}
