/*
 * Redirects a camera into a pooled texture and shares that texture with other shaders through
 * globals. OnEnable sets the replacement shader and schedules SetRTCamera, which swaps the
 * texture, while OnDestroy hands it back. Without a camera, neither set-up step does anything.
 */
#include "effects/CoolGaussianBlur.h"

#include "effects/EffectShaders.h"
#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(CoolGaussianBlur);

// tt is left out, so a copy starts with no texture and two components never release the same
// temporary.
CoolGaussianBlur::CoolGaussianBlur(const CoolGaussianBlur& source)
    : Behaviour(source),
      size(source.size),
      c(source.c),
      smallkey(source.smallkey),
      shadowmask(source.shadowmask),
      shadowdis(source.shadowdis),
      screenMat(source.screenMat) {}

void CoolGaussianBlur::OnEnable() {
    if (!c) return;
    float side = static_cast<float>(size);
    if (screenMat) screenMat->SetVector("_Resolution", Vector4(side, side, 0, 0));
    c->SetReplacementShader(Shader::Find(smallkey ? EffectShaders::ShadowCasterSmall : EffectShaders::ShadowCaster), "RenderType");
    CallLater("SetRTCamera", 0.01f);
}

void CoolGaussianBlur::SetRTCamera() {
    if (!c) return;
    // On a repeated enable the earlier temporary goes back first, so at most one is held.
    if (tt) RenderTexture::ReleaseTemporary(tt);
    tt = RenderTexture::GetTemporary(size, size, 16);
    c->setTargetTexture(tt);
    tt->wrapMode = TextureWrapMode::Clamp;
    PublishGlobals(tt, shadowdis, shadowmask);
}

void CoolGaussianBlur::PublishGlobals(const std::shared_ptr<RenderTexture>& shadow, float distance,
                                      const std::shared_ptr<Texture>& mask) {
    Shader::SetGlobalFloat("dis", distance);
    Shader::SetGlobalTexture("shad", shadow);
    Shader::SetGlobalTexture("shadowmask", mask);
}

void CoolGaussianBlur::OnImageRendered(RenderTexture* source, RenderTexture* destination) {
    Graphics::Blit(source, destination, screenMat.get());
}

void CoolGaussianBlur::OnDestroy() {
    if (!tt) return;
    // A temporary goes back to the pool rather than being destroyed under it.
    RenderTexture::ReleaseTemporary(tt);
    // A target that something else has set since is left alone.
    if (c && c->targetTexture() == tt) c->setTargetTexture(nullptr);
    tt.reset();
}
