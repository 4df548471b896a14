#pragma once
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace gvdemo {

/// Keys pressed for a demo on a headless run, as a person at the keyboard would: one press at `frame`, held for
/// `frames` frames, with Shift held too when `shift` is set.
struct KeyPress {
    int frame;
    engine::KeyCode key;
    int frames = 1;
    bool shift = false;
};

/// The presses of a named demo's built-in script (empty for the demos that need no keys).
std::vector<KeyPress> ScriptFor(const std::string& demo);

/// Presses and releases what the script says for the frame about to run.
void Play(const std::vector<KeyPress>& script, int frame);

}  // namespace gvdemo
