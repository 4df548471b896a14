/*
 * Splits marked-up text into runs that each have one look. Parse walks the string once, gathering
 * visible characters and keeping the open tags in a Style. ApplyTag decides whether a bracketed
 * piece is markup; if so, the text gathered so far becomes a run before the new style takes over,
 * and if not, the bracket stays as text. PlainText joins Parse's runs, so both agree on what
 * counts as markup.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace engine {
namespace {

// Colours and sizes are stacks, so closing an inner one brings back the outer. The ints are
// depths: in "<b><b>x</b>y" the y is still bold, at depth 1.
struct Style {
    std::vector<Color> colors;
    int bold = 0, italic = 0, underline = 0;
    std::vector<float> sizes;
};

// Both characters must be consumed: "ff" gives 255, while "fg" stops after the f and gives none.
std::optional<int> Hex(std::string_view two) {
    int v = 0;
    auto [end, ec] = std::from_chars(two.data(), two.data() + two.size(), v, 16);
    if (ec != std::errc() || end != two.data() + two.size()) return std::nullopt;
    return v;
}

/// Applies the tag `tag` (without brackets) to `style`; false when it is not markup this label reads.
bool ApplyTag(std::string_view tag, Style& style) {
    // A closing tag with nothing open still counts as markup: it vanishes from the text and
    // changes no style.
    auto closes = [&](std::string_view name, auto& depthOrList) {
        if (tag != std::string("/") + std::string(name)) return false;
        if constexpr (std::is_same_v<std::decay_t<decltype(depthOrList)>, int>) {
            if (depthOrList > 0) --depthOrList;
        } else if (!depthOrList.empty()) {
            depthOrList.pop_back();
        }
        return true;
    };
    if (tag == "b") return ++style.bold, true;
    if (tag == "i") return ++style.italic, true;
    if (tag == "u") return ++style.underline, true;
    if (closes("b", style.bold) || closes("i", style.italic) || closes("u", style.underline) ||
        closes("color", style.colors) || closes("size", style.sizes))
        return true;
    if (tag.starts_with("color=")) {
        auto color = RichText::ParseColor(tag.substr(6));
        if (!color) return false;
        style.colors.push_back(*color);
        return true;
    }
    if (tag.starts_with("size=")) {
        std::string_view value = tag.substr(5);
        float size = 0.0f;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The number must fill the whole value, so "12px" is refused and the tag is shown as
        // written.
        if (ec != std::errc() || end != value.data() + value.size() || size <= 0.0f) return false;
        style.sizes.push_back(size);
        return true;
    }
    return false;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.starts_with("#") && (value.size() == 7 || value.size() == 9)) {
        int channels[4] = {255, 255, 255, 255};
        // Seven characters give three passes and nine give four, so without an alpha pair the
        // fourth channel stays 255.
        for (size_t i = 0; i * 2 + 1 < value.size(); ++i) {
            auto v = Hex(value.substr(1 + i * 2, 2));
            if (!v) return std::nullopt;
            channels[i] = *v;
        }
        return Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {{"black", Color::black}, {"white", Color::white}, {"red", Color::red},
                                  {"green", Color::green}, {"blue", Color::blue},   {"yellow", Color::yellow},
                                  {"grey", Color::grey},   {"gray", Color::grey}};
    for (auto& n : names)
        if (value == n.name) return n.color;
    return std::nullopt;
}

std::vector<RichText::Run> RichText::Parse(std::string_view markup) {
    std::vector<Run> runs;
    Style style;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        Run run;
        run.text = std::move(pending);
        // A moved-from string has unspecified contents, so it is emptied before it is filled
        // again.
        pending.clear();
        if (!style.colors.empty()) run.color = style.colors.back();
        run.bold = style.bold > 0;
        run.italic = style.italic > 0;
        run.underline = style.underline > 0;
        if (!style.sizes.empty()) run.size = style.sizes.back();
        runs.push_back(std::move(run));
    };
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            size_t close = markup.find('>', i + 1);
            if (close != std::string_view::npos) {
                // The tag is tried on a copy because flush must still see the old style, which the
                // text before the tag belongs to.
                Style next = style;
                if (ApplyTag(markup.substr(i + 1, close - i - 1), next)) {
                    flush();
                    style = std::move(next);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the one character is taken after a refusal, so a tag inside is still found:
        // "a<<b>c" gives "a<" and a bold "c".
        pending += markup[i++];
    }
    flush();
    return runs;
}

std::string RichText::PlainText(std::string_view markup) {
    std::string text;
    for (auto& run : Parse(markup)) text += run.text;
    return text;
}

}  // namespace engine
