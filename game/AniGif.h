/*
 * A BaseGif that answers GifAction by writing its name to the log.
 */
#pragma once
#include "engine/core/Log.h"
#include "game/BaseGif.h"
#include "game/IGifAction.h"

/// An animated prize.
class AniGif : public BaseGif, public IGifAction {
public:
    void GifAction() override { engine::Log::Info("AniGif"); }
};
