#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

/// Plays a list of sprites as a frame animation on the UI image of its object, forwards or backwards, once or
/// looping. Time beyond one frame interval is dropped at each change, so it runs slightly slower than FPS.
class MeboSpriteAnimation : public engine::Behaviour {
    ENGINE_COMPONENT(MeboSpriteAnimation, engine::Behaviour)
public:
    MeboSpriteAnimation() = default;
    MeboSpriteAnimation(const MeboSpriteAnimation&) = default;

    static void DeclareMethods(engine::MethodTable<MeboSpriteAnimation>& methods);

    engine::Handle<engine::Image> ImageSource;
    int mCurFrame = 0;
    float mDelta = 0.0f;
    float FPS = 5.0f;
    std::vector<engine::SpritePtr> SpriteFrames;
    bool IsPlaying = false;
    bool Foward = true;
    bool AutoPlay = false;
    bool Loop = false;

    int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }

    void Play();
    void PlayReverse();
    void Pause();
    void Resume();
    void Stop();
    void Rewind();
    /// Shows entry `idx` at the sprite's own size.
    void SetSprite(int idx);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
};
