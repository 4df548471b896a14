#pragma once
#include "game/BaseGif.h"
#include "game/IGifAction.h"

/// A prize that just sits in the pile.
class StaticGif : public BaseGif, public IGifAction {
public:
    void GifAction() override {}
};
