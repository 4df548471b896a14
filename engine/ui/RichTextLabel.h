#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/RichText.h"

namespace engine {

/// A text label that reads rich-text markup (RichText); the canvas draws its runs in their colours, sizes and
/// weights.
class RichTextLabel final : public Behaviour {
    ENGINE_COMPONENT(RichTextLabel, Behaviour)
public:
    RichTextLabel() = default;
    RichTextLabel(const RichTextLabel&) = default;

    Color color = Color::white;
    float fontSize = 36.0f;
    bool richText = true;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text) { text_ = std::string(text); }
    /// What the label shows: the text without its markup (or as written when `richText` is off).
    std::string shownText() const { return richText ? RichText::PlainText(text_) : text_; }
    /// The runs of the text, read again only when the text or `richText` changed since the last call.
    const std::vector<RichText::Run>& runs() const;

private:
    std::string text_;
    mutable std::vector<RichText::Run> runs_;
    mutable std::string parsedText_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
};

}  // namespace engine
