/*
 * Follows isPlaying() and plays() of an AudioSource through play on awake, the end of a clip,
 * looping, deactivation and a missing clip.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class AudioSourceTest : public RuntimeTest {};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthUnlessLooping) {
    SceneObject* go = SceneObject::Create("speaker");
    // Inactive while the clip is assigned, because play on awake happens at activation and would
    // otherwise find no clip.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>(AudioClip{"motor", 1.0f});
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "plays on awake";
    EXPECT_EQ(source->plays(), 1);
    Runtime::RunFor(1.1f);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // Three times the clip's length, so only looping can keep it playing.
    Runtime::RunFor(3.0f);
    EXPECT_TRUE(source->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "a disabled source is silent";

    auto* silent = SceneObject::Create("no clip")->AddComponent<AudioSource>();
    silent->Play();
    EXPECT_FALSE(silent->isPlaying());
    EXPECT_EQ(silent->plays(), 2) << "play on awake and the call are both counted";
}

}  // namespace
