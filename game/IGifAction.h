#pragma once

/// What a prize does for its display type, once before its first hand-out.
class IGifAction {
public:
    virtual ~IGifAction() = default;
    virtual void GifAction() = 0;
};
