/*
 * Builds a list of timed key presses for a demo and replays it against the scripted input. Play
 * keeps no state and matches exact frame numbers, so it must be called once for every frame,
 * without gaps, or a press or release is lost.
 */
#include "DemoScript.h"

#include "engine/input/ScriptedInput.h"

namespace gvdemo {

using engine::KeyCode;

std::vector<KeyPress> ScriptFor(const std::string& demo) {
    std::vector<KeyPress> script;
    if (demo == "basket") {
        // Spheres and boxes of both engines, one every 20 frames.
        const KeyPress cycle[] = {{0, KeyCode::S}, {0, KeyCode::B}, {0, KeyCode::S, 1, true}, {0, KeyCode::B, 1, true}};
        for (int i = 0; i < 16; ++i) {
            KeyPress p = cycle[i % 4];
            // The 16 presses fall on frames 20, 40 and so on to 320, running through the cycle
            // four times.
            p.frame = 20 + 20 * i;
            script.push_back(p);
        }
    } else if (demo == "boxstack") {
        const KeyPress cycle[] = {{0, KeyCode::B}, {0, KeyCode::S}, {0, KeyCode::C}, {0, KeyCode::X},
                                  {0, KeyCode::W}, {0, KeyCode::B, 1, true}, {0, KeyCode::S, 1, true},
                                  {0, KeyCode::C, 1, true}, {0, KeyCode::X, 1, true}};
        for (int i = 0; i < 18; ++i) {
            KeyPress p = cycle[i % 9];
            p.frame = 10 + 15 * i;
            script.push_back(p);
        }
    } else if (demo == "buggy") {
        // Up is held from frame 50 to 250 and Left from 120 to 180, so the two overlap.
        script = {{50, KeyCode::UpArrow, 200}, {120, KeyCode::LeftArrow, 60}, {260, KeyCode::Tab}};
    }
    return script;
}

void Play(const std::vector<KeyPress>& script, int frame) {
    for (const KeyPress& p : script) {
        if (frame == p.frame) {
            // Shift goes down before the key, so the key already finds it held.
            if (p.shift) engine::ScriptedInput::PressKey(KeyCode::LeftShift);
            engine::ScriptedInput::PressKey(p.key);
        } else if (frame == p.frame + p.frames) {
            engine::ScriptedInput::ReleaseKey(p.key);
            if (p.shift) engine::ScriptedInput::ReleaseKey(KeyCode::LeftShift);
        }
    }
}

}  // namespace gvdemo
