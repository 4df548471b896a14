/*
 * Parses the label's text on demand and caches the runs.
 */
#include "engine/ui/RichTextLabel.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RichTextLabel);

const std::vector<RichText::Run>& RichTextLabel::runs() const {
    if (parsed_ && parsedRich_ == richText && parsedText_ == text_) return runs_;
    if (richText) {
        runs_ = RichText::Parse(text_);
    } else {
        runs_.clear();
        // Empty text gives no runs here, just as Parse returns none for it.
        if (!text_.empty()) runs_.emplace_back().text = text_;
    }
    parsedText_ = text_;
    parsedRich_ = richText;
    parsed_ = true;
    return runs_;
}

}  // namespace engine
