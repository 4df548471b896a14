#pragma once

/// The common part of the prize display strategies.
class BaseGif {
public:
    int GifID = 0;
};
