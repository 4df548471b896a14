/*
 * Steps an index through the sprite list as time gathers and shows the entry on the image found in
 * OnCreate. The control methods only set the playing flag, the direction and the index; OnFrame
 * does the stepping, and SetSprite is the one place that touches the image.
 */
#include "game/MeboSpriteAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MeboSpriteAnimation);

void MeboSpriteAnimation::DeclareMethods(MethodTable<MeboSpriteAnimation>& methods) {
    methods.Add("Play", &MeboSpriteAnimation::Play);
    methods.Add("PlayReverse", &MeboSpriteAnimation::PlayReverse);
    methods.Add("Pause", &MeboSpriteAnimation::Pause);
    methods.Add("Resume", &MeboSpriteAnimation::Resume);
    methods.Add("Stop", &MeboSpriteAnimation::Stop);
    methods.Add("Rewind", &MeboSpriteAnimation::Rewind);
}

void MeboSpriteAnimation::OnCreate() { ImageSource = GetComponent<Image>(); }

void MeboSpriteAnimation::OnFirstFrame() {
    // Overwrites the flag, so a Play made before the first frame is lost unless AutoPlay is set.
    IsPlaying = AutoPlay;
    if (AutoPlay) Foward = true;
}

void MeboSpriteAnimation::OnFrame() {
    if (!IsPlaying || FrameCount() == 0) return;
    mDelta += Time::deltaTime();
    if (!(mDelta > 1.0f / FPS)) return;  // with FPS 0 the interval is infinite
    mDelta = 0.0f;
    mCurFrame += Foward ? 1 : -1;
    if (mCurFrame >= FrameCount()) {
        if (!Loop) {
            // The index stays one step outside the list while the last sprite shown remains. With
            // 5 frames it is left at 5: PlayReverse goes on to 4, while starting over takes
            // Rewind.
            IsPlaying = false;
            return;
        }
        mCurFrame = 0;
    } else if (mCurFrame < 0) {
        if (!Loop) {
            IsPlaying = false;
            return;
        }
        mCurFrame = FrameCount() - 1;
    }
    SetSprite(mCurFrame);
}

void MeboSpriteAnimation::Play() {
    IsPlaying = true;
    Foward = true;
}

void MeboSpriteAnimation::PlayReverse() {
    IsPlaying = true;
    Foward = false;
}

void MeboSpriteAnimation::Pause() { IsPlaying = false; }

void MeboSpriteAnimation::Resume() { IsPlaying = true; }

void MeboSpriteAnimation::Stop() {
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = false;
}

void MeboSpriteAnimation::Rewind() {
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = true;
    Foward = true;
}

void MeboSpriteAnimation::SetSprite(int idx) {
    // This check also lets Stop and Rewind run with an empty list or no image.
    if (!ImageSource || idx < 0 || idx >= FrameCount()) return;
    ImageSource->sprite = SpriteFrames[static_cast<size_t>(idx)];
    ImageSource->SetNativeSize();
}
