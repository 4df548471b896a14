/*
 * Blurs the camera image through small temporary targets and drives the blur strength with two
 * routines. OnEnable starts SlowAdd; OnReduce stops any running fade and starts SlowReduce, which
 * ends by disabling the component. Both fades go through SetStrength, which keeps SA and the
 * material's value equal. OnDisable and OnDestroy share StopFades, which resets the strength and
 * stops both routines.
 */
#include "effects/ScreenBlurBox.h"

#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/SystemInfo.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ScreenBlurBox);

// Only the settings are copied; the routine handles and the strength start fresh, since a running
// fade belongs to its own component.
ScreenBlurBox::ScreenBlurBox(const ScreenBlurBox& source)
    : Behaviour(source), BlurSize(source.BlurSize), material(source.material) {}

void ScreenBlurBox::SetStrength(float value) {
    SA = value;
    if (material) material->SetFloat("_BlurScale", value);
}

void ScreenBlurBox::OnReduce() {
    // A fade-in (or an earlier fade-out) left running beside this one would cancel it frame by frame and leave
    // the blur stuck where it stands.
    if (Cr_SlowAdd) StopRoutine(Cr_SlowAdd);
    if (Cr_SlowReduce) StopRoutine(Cr_SlowReduce);
    Cr_SlowReduce = StartRoutine(SlowReduce());
}

Routine ScreenBlurBox::SlowAdd() {
    SA = 0.0f;
    co_await WFE;
    while (SA < 0.5f) {
        // At 0.02 seconds a frame the fade takes about 25 steps, and the last one may pass 0.5 by
        // less than a frame time.
        SetStrength(SA + Time::deltaTime());
        co_await WFE;
    }
}

Routine ScreenBlurBox::SlowReduce() {
    co_await WFE;
    while (SA > 0.0f) {
        SetStrength(SA - Time::deltaTime());
        co_await WFE;
    }
    if (Cr_SlowAdd) StopRoutine(Cr_SlowAdd);
    setEnabled(false);
}

void ScreenBlurBox::OnEnable() { Cr_SlowAdd = StartRoutine(SlowAdd()); }

void ScreenBlurBox::OnFirstFrame() {
    if (!SystemInfo::supportsImageEffects) setEnabled(false);
}

void ScreenBlurBox::StopFades() {
    SetStrength(0.0f);
    if (Cr_SlowReduce) StopRoutine(Cr_SlowReduce);
    if (Cr_SlowAdd) StopRoutine(Cr_SlowAdd);
}

void ScreenBlurBox::OnDisable() { StopFades(); }
void ScreenBlurBox::OnDestroy() { StopFades(); }

void ScreenBlurBox::DownSample4x(RenderTexture* source, RenderTexture* dest) {
    Graphics::BlitMultiTap(source, dest, material.get(), {{1, 1}, {-1, 1}, {1, 1}, {1, -1}});
}

void ScreenBlurBox::FourTapCone(RenderTexture* source, RenderTexture* dest, int iteration) {
    // Pass 0 gives -0.5 and pass 1 gives 0.5, so both sample the same four corners, in opposite
    // order.
    float a = static_cast<float>(iteration) - 0.5f;
    Graphics::BlitMultiTap(source, dest, material.get(), {{-a, -a}, {-a, a}, {a, a}, {a, -a}});
}

void ScreenBlurBox::OnImageRendered(RenderTexture* source, RenderTexture* destination) {
    if (BlurSize == 0.0f || !source) {
        Graphics::Blit(source, destination);
        return;
    }
    // An image under 8 pixels across still gets a one-pixel target rather than none.
    int w = source->width() / 8;
    int h = source->height() / 8;
    // A 1920 x 1080 image gets 240 x 135 buffers.
    auto buffer = RenderTexture::GetTemporary(w, h, 0);
    DownSample4x(source, buffer.get());
    for (int i = 0; i < 2; ++i) {
        auto next = RenderTexture::GetTemporary(w, h, 0);
        FourTapCone(buffer.get(), next.get(), i);
        // The old buffer is given back only after the pass has read it, so at most two are held at
        // a time.
        RenderTexture::ReleaseTemporary(buffer);
        buffer = next;
    }
    Graphics::Blit(buffer.get(), destination);
    RenderTexture::ReleaseTemporary(buffer);
}
