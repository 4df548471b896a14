/*
 * Checks audibleVolume() as a product of the source's volume and the listener's master volume,
 * limited to 1, that drops to 0 while the listener is paused or the source is muted or stopped.
 * Master volume and pause are static state on AudioListener, so the fixture resets them before and
 * after each test to keep one test from changing the next.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class AudioListenerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        AudioListener::ResetForTests();
    }
    void TearDown() override {
        AudioListener::ResetForTests();
        RuntimeTest::TearDown();
    }
};

TEST_F(AudioListenerTest, WhatThePlayerHearsIsTheSourceVolumeTimesTheMasterVolume) {
    auto* source = SceneObject::Create("music")->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>(AudioClip{"theme", 10.0f});
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.5f);

    AudioListener::setVolume(0.4f);
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.2f);
    AudioListener::setVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f) << "the master volume stays within [0, 1]";
    // With the master volume held at 1.0, the product would be 1.5, so this shows the limit on the
    // source's side.
    source->volume = 1.5f;
    EXPECT_FLOAT_EQ(source->audibleVolume(), 1.0f);

    AudioListener::setPause(true);
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.0f);
    AudioListener::setPause(false);
    source->mute = true;
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.0f);
    source->mute = false;
    source->Stop();
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.0f) << "a silent source is not heard";
}

}  // namespace
