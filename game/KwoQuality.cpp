/*
 * Turns slider values and scene flags into global shader keywords, screen settings and a
 * frame-rate target. OnCreate settles which instance is kept, then applies the scene's flags and
 * connects the sliders; from there QulitySet and VsyncSet answer slider changes, while OnCS and
 * OnValueChange offer the keyword and shadow switches as plain on/off calls.
 */
#include "game/KwoQuality.h"

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/render/Shader.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(KwoQuality);

namespace {

constexpr int kMobileFrameRate = 30;
constexpr int kDefaultFrameRate = -1;

void SwitchPair(const std::string& on, const std::string& off) {
    Shader::EnableKeyword(on);
    Shader::DisableKeyword(off);
}

void SetMobileFrameRate(int fps) {
    if (Application::isMobilePlatform()) Application::setTargetFrameRate(fps);
}

}  // namespace

void KwoQuality::DeclareMethods(MethodTable<KwoQuality>& methods) {
    methods.Add("QulitySet", &KwoQuality::QulitySet);
    methods.Add("VsyncSet", &KwoQuality::VsyncSet);
    methods.Add("OnCS", &KwoQuality::OnCS);
    methods.Add("OnValueChange", &KwoQuality::OnValueChange);
}

void KwoQuality::OnCreate() {
    SetMobileFrameRate(kMobileFrameRate);
    if (!instance) {
        instance = this;
        Object::KeepAcrossScenes(sceneObject());
    } else if (instance.get() != this) {
        if (!instance->ShadowCam) instance->ShadowCam = ShadowCam;
        Object::Destroy(sceneObject());
    }
    // Also runs for a duplicate: the keywords are global, so the new scene's choice takes effect
    // although its object is being destroyed.
    SetShadowKeywords(Shadowkey);
    OnCS(cs);
    // A duplicate's bindings end with it: the event lists skip listeners that have been destroyed.
    if (QuilySlider) QuilySlider->onValueChanged.Add(this, &KwoQuality::QulitySet);
    if (VsyncSlider) VsyncSlider->onValueChanged.Add(this, &KwoQuality::VsyncSet);
}

void KwoQuality::SetShadowKeywords(bool on) {
    if (on)
        SwitchPair(sh_on, sh_off);
    else
        SwitchPair(sh_off, sh_on);
}

void KwoQuality::SetShadowCamera(bool on) {
    if (ShadowCam) ShadowCam->SetActive(on);
}

void KwoQuality::QulitySet(float Setting) {
    // Written as a negated test so that NaN is rejected along with negative values.
    if (!(Setting >= 0.0f)) return;
    if (Setting < 1.0f) {
        SetShadowKeywords(false);
        SetShadowCamera(false);
        Screen::setAntiAliasing(0);
        SetMobileFrameRate(kDefaultFrameRate);
    } else {
        SetShadowCamera(true);
        SetShadowKeywords(true);
        // A value of 1.5 is the medium tier: shadows on, anti-aliasing 0, mobile rate 30. From 2
        // upwards anti-aliasing is 1 and the mobile cap is lifted.
        bool high = Setting >= 2.0f;
        Screen::setAntiAliasing(high ? 1 : 0);
        SetMobileFrameRate(high ? kDefaultFrameRate : kMobileFrameRate);
    }
}

void KwoQuality::VsyncSet(float Setting) {
    if (!(Setting >= 0.0f)) return;
    // Fractions are cut off: 0.9 gives 0, 1.7 gives 1, and anything from 2 up gives 2.
    Screen::setVSyncCount(Setting < 1.0f ? 0 : Setting < 2.0f ? 1 : 2);
}

void KwoQuality::OnCS(bool key) {
    if (key)
        SwitchPair(uw_on, uw_off);
    else
        SwitchPair(uw_off, uw_on);
}

void KwoQuality::OnValueChange(bool key) {
    SetShadowCamera(key);
    SetShadowKeywords(key);
}
