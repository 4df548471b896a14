#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include "effects/RippleField.h"
#include "engine/render/Texture2D.h"

/// Called by a stepping thread after a step: queues, on the main thread, the upload of `field`'s pixels into the
/// texture `target` names then (none: skipped), with its mipmaps rebuilt. While an upload is still queued no
/// other is added; the queued one copies the pixels as they are when it runs, so a main thread that is held up
/// (a paused application) finds one upload per water surface, never a backlog.
void QueueRippleUpload(const std::shared_ptr<RippleField>& field, const std::shared_ptr<std::atomic<bool>>& pending,
                       std::function<std::shared_ptr<engine::Texture2D>()> target);
