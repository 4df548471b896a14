/*
 * Gives a camera a shadow texture that this component creates itself, once, instead of borrowing
 * one from the pool. OnFirstFrame needs the camera to be set by then, as nothing here retries. The
 * globals are published through CoolGaussianBlur, so both components write the same shader globals
 * and the last to publish wins.
 */
#include "effects/CoolGaussianBlur_tank.h"

#include "effects/CoolGaussianBlur.h"
#include "effects/EffectShaders.h"
#include "engine/core/Screen.h"
#include "engine/math/Maths.h"
#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(CoolGaussianBlur_tank);

// A copy does not share tt; it makes its own texture on its first frame.
CoolGaussianBlur_tank::CoolGaussianBlur_tank(const CoolGaussianBlur_tank& source)
    : Behaviour(source),
      size(source.size),
      c(source.c),
      shadowmask(source.shadowmask),
      shadowdis(source.shadowdis),
      screenMat(source.screenMat) {}

void CoolGaussianBlur_tank::OnFirstFrame() {
    if (!c) return;
    float side = static_cast<float>(size);
    if (screenMat) screenMat->SetVector("_Resolution", Vector4(side, side, 0, 0));
    c->SetReplacementShader(Shader::Find(EffectShaders::ShadowCasterSmallTank), "RenderType");
    float aspect = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
    // With size 1024 on a 1920x1080 screen the aspect is 0.5625 and the height 576.
    int height = Maths::RoundToInt(static_cast<float>(size) * aspect);
    tt = std::make_shared<RenderTexture>(size, height, 0);
    tt->name = "shadow";
    c->setTargetTexture(tt);
    tt->wrapMode = TextureWrapMode::Clamp;
    CoolGaussianBlur::PublishGlobals(tt, shadowdis, shadowmask);
}

void CoolGaussianBlur_tank::OnImageRendered(RenderTexture* source, RenderTexture* destination) {
    Graphics::Blit(source, destination, screenMat.get());
}

void CoolGaussianBlur_tank::OnDestroy() {
    if (!tt) return;
    tt->Release();
    if (c && c->targetTexture() == tt) c->setTargetTexture(nullptr);
    tt.reset();
}
