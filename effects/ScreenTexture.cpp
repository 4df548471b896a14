/*
 * Takes a temporary render target on enable, points the camera and a global shader texture at it,
 * and returns it on disable.
 */
#include "effects/ScreenTexture.h"

#include "engine/core/Screen.h"
#include "engine/math/Maths.h"
#include "engine/render/Shader.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ScreenTexture);

// The target is not copied, so two components never release the same one.
ScreenTexture::ScreenTexture(const ScreenTexture& source)
    : Behaviour(source), c(source.c), texname(source.texname), pix(source.pix) {}

void ScreenTexture::OnEnable() {
    if (!c) return;
    float aspect = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
    // On a 1920 x 1080 screen, 512 pixels of width give a height of 288.
    int height = Maths::RoundToInt(static_cast<float>(pix) * aspect);
    tt = RenderTexture::GetTemporary(pix, height, 16, RenderTextureFormat::Default, RenderTextureReadWrite::Default,
                                     4);
    tt->name = "meboTexture";
    c->setTargetTexture(tt);
    tt->wrapMode = TextureWrapMode::Clamp;
    Shader::SetGlobalTexture(texname, tt);
}

void ScreenTexture::OnDisable() {
    if (!tt) return;
    RenderTexture::ReleaseTemporary(tt);
    // A target someone else has given the camera since is left in place.
    if (c && c->targetTexture() == tt) c->setTargetTexture(nullptr);
    // Forgotten once given back, so that a later disable cannot give it back twice.
    tt.reset();
}
