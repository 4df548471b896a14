/*
 * Draws the buttons and changes the score in the GUI pass, while the frame update passes the
 * current score to the renderer, so a click shows at the next update.
 */
#include "game/NumberExample.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/GUI.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(NumberExample);

void NumberExample::OnFirstFrame() {
    if (theScore) theScore->RenderNumber(0);
}

void NumberExample::OnFrame() {
    if (theScore) theScore->RenderNumber(score);
}

void NumberExample::OnGuiPass() {
    struct Step {
        const char* raise;
        const char* lower;
        int amount;
    };
    static const Step steps[] = {{"Press to Increase", "Press to Decrease", 1},
                                 {"Press to Increase \n by 10", "Press to Decrease \n by 10", 10},
                                 {"Press to Increase \n by 100", "Press to Decrease \n by 100", 100}};
    float y = 0.0f;
    for (const Step& step : steps) {
        if (GUI::Button(Rect(0, y, 150, 100), step.raise)) score += step.amount;
        y += 100.0f;
        // The button call stands before the score test, so the button is drawn even when the score
        // is too small to lower; at 7, a press on "by 10" leaves 7.
        if (GUI::Button(Rect(0, y, 150, 100), step.lower) && score >= step.amount) score -= step.amount;
        y += 100.0f;
    }
}
