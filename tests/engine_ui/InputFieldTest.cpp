/*
 * Types into an input field from code and records what its two events carry. One Type call
 * replaces the text and raises both the change and the end of the edit, provided the field can be
 * used at that moment.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

using InputFieldTest = RuntimeTest;

TEST_F(InputFieldTest, TypingReplacesTheTextAndRaisesTheEventsOnlyWhileUsable) {
    auto* field = SceneObject::Create("Password")->AddComponent<InputField>();
    field->hideText = true;
    std::vector<std::string> changed, ended;
    field->onValueChanged.Add([&](std::string text) { changed.push_back(text); });
    field->onEndEdit.Add([&](std::string text) { ended.push_back(text); });

    field->Type("secret");
    EXPECT_EQ(field->text, "secret");
    EXPECT_EQ(field->shownText(), "******");
    field->interactable = false;
    field->Type("other");
    // The field is made interactable again so that the inactive object is the sole reason for
    // refusing the second attempt.
    field->interactable = true;
    field->sceneObject()->SetActive(false);
    field->Type("other");
    EXPECT_EQ(field->text, "secret");
    EXPECT_EQ(changed, std::vector<std::string>{"secret"});
    EXPECT_EQ(ended, std::vector<std::string>{"secret"});

    field->text = "set by code";  // scripts write the text without events
    EXPECT_EQ(changed.size(), 1u);
}

}  // namespace
