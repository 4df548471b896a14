/*
 * Checks that animator triggers stay set until consumed or reset, and that the history keeps a
 * record of them.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class AnimatorTest : public RuntimeTest {};

TEST_F(AnimatorTest, TriggersStaySetUntilConsumedOrResetAndAreRecorded) {
    auto* animator = SceneObject::Create("lever")->AddComponent<Animator>();
    animator->SetTrigger("kickbt");
    // Setting it twice does not queue two triggers: one consume clears it, yet the history lists
    // both calls.
    animator->SetTrigger("kickbt");
    animator->SetTrigger("waring");
    EXPECT_TRUE(animator->IsTriggerSet("kickbt"));
    EXPECT_TRUE(animator->ConsumeTrigger("kickbt"));
    EXPECT_FALSE(animator->ConsumeTrigger("kickbt"));
    animator->ResetTrigger("waring");
    EXPECT_FALSE(animator->IsTriggerSet("waring"));
    // Consuming and resetting leave the history untouched.
    EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"kickbt", "kickbt", "waring"}));
}

}  // namespace
