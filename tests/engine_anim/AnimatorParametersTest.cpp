/*
 * Checks how bool parameters move an animator between named states over time. A change made with
 * SetBool takes effect over the following frames, so the tests count frames of 0.125 s against a
 * transition of 0.5 s. An inactive object must pause that progress without losing the parameter.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class AnimatorParametersTest : public RuntimeTest {
protected:
    // A panel's controller: "Open" true leads to the state "Open", false to "Closed", each in 0.5 s.
    Animator* Panel() {
        // Play puts the animator in "Closed", which agrees with "Open" being false, so no
        // transition is due at the start.
        auto* animator = SceneObject::Create("Panel")->AddComponent<Animator>();
        animator->AddBoolTransition("Open", true, "Open", 0.5f);
        animator->AddBoolTransition("Open", false, "Closed", 0.5f);
        animator->Play("Closed");
        return animator;
    }
};

TEST_F(AnimatorParametersTest, BoolsDriveTheAuthoredStatesOverTheirDuration) {
    auto* animator = Panel();
    EXPECT_FALSE(animator->GetBool("Open"));
    EXPECT_TRUE(animator->IsInState("Closed"));
    Frames(3, 0.125f);
    EXPECT_TRUE(animator->IsInState("Closed"));  // "Open" false already holds in "Closed"

    animator->SetBool("Open", true);
    EXPECT_TRUE(animator->GetBool("Open"));
    Frames(1, 0.125f);
    EXPECT_TRUE(animator->IsInTransition());
    // During a transition the current state is still the one being left; the name changes only on
    // arrival.
    EXPECT_EQ(animator->currentState(), "Closed");
    Frames(3, 0.125f);
    EXPECT_FALSE(animator->IsInState("Open"));
    // Arrival comes on the fifth frame: one that takes up the change, then 4 * 0.125 = 0.5 s.
    Frames(1, 0.125f);
    EXPECT_TRUE(animator->IsInState("Open"));

    animator->SetBool("Open", false);
    Frames(5, 0.125f);
    EXPECT_TRUE(animator->IsInState("Closed"));
}

TEST_F(AnimatorParametersTest, AnInactiveControllerStandsStill) {
    auto* animator = Panel();
    animator->SetBool("Open", true);
    animator->sceneObject()->SetActive(false);
    // 2.5 s would be enough for several transitions if time counted while inactive.
    Frames(20, 0.125f);
    EXPECT_TRUE(animator->IsInState("Closed"));
    animator->sceneObject()->SetActive(true);
    Frames(5, 0.125f);
    EXPECT_TRUE(animator->IsInState("Open"));
}

}  // namespace
