/*
 * Walks a string once, moving a pen position x by each glyph's advance and drawing the glyph's
 * part of the font texture there. Spaces only move the pen.
 */
#include "game/TexturedGUILabel.h"

#include "engine/render/Font.h"
#include "engine/ui/GUI.h"

using namespace engine;

TexturedGUILabel::TexturedGUILabel(Rect r1, std::string_view s, Font& f) {
    const Texture* texture = f.material ? f.material->FindTexture("_MainTex") : nullptr;
    if (!texture) return;
    float x = 0.0f;
    CharacterInfo info;
    for (size_t at = 0; at < s.size();) {
        if (!f.GetCharacterInfo(Font::NextCharacter(s, at), info)) continue;
        if (info.index == ' ') {
            x += info.advance;
            continue;
        }
        const Rect& v = info.vert;
        const Rect& u = info.uv;
        // GUI y grows downwards while glyph y grows upwards, hence the minus: a baseline at 100
        // and a v.y of 12 put the corner at 88.
        Vector2 corner(r1.x + x + v.x, r1.y - v.y);
        if (!info.flipped) {
            GUI::DrawTextureWithTexCoords(Rect(corner.x, corner.y, v.width, -v.height), texture, u);
        } else {
            // A flipped glyph lies on its side in the texture, so it is drawn turned by 90 degrees
            // with width and height exchanged. The saved matrix keeps the turn from affecting
            // later drawing.
            Matrix4x4 saved = GUI::matrix;
            GUI::Rotate(90.0f, corner);
            GUI::DrawTextureWithTexCoords(Rect(corner.x, corner.y, -v.height, -v.width), texture,
                                          Rect(u.x + u.width, u.y + u.height, -u.width, -u.height));
            GUI::matrix = saved;
        }
        x += info.advance;
    }
}
