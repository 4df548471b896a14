/*
 * Each frame the loader's progress, a fraction, is scaled to a percentage, put into the format
 * string and written to the label found on the first frame. FormatValue does the text work and
 * needs no component, so it can be called on its own.
 */
#include "services/tessel/samples/ProgressText.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

ENGINE_REGISTER_COMPONENT(tessel::ProgressText);

namespace tessel {

namespace {

/// The value as the platform prints a float: up to seven significant digits, no trailing zeros.
std::string Shortest(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

// Output beyond 47 characters is cut off by snprintf.
std::string Fixed(float value, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    return buf;
}

/// Decimals a number pattern asks for ("0" -> 0, "0.00" -> 2, "F1" -> 1, "N2" -> 2); -1 for the default form.
int Decimals(std::string_view pattern) {
    if (pattern.empty()) return -1;
    if ((pattern[0] == 'F' || pattern[0] == 'N' || pattern[0] == 'f' || pattern[0] == 'n')) {
        int n = 0;
        // Digits build up from the left: "F12" gives 1, then 12. A bare letter means two decimals.
        for (char c : pattern.substr(1))
            if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
        return pattern.size() == 1 ? 2 : n;
    }
    // Counts what follows the dot: "0.00" has size 4 and its dot at 1, so 4 - 1 - 1 = 2.
    std::size_t dot = pattern.find('.');
    return dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
}

}  // namespace

std::string ProgressText::FormatValue(const std::string& format, float value) {
    std::size_t open = format.find("{0");
    std::size_t close = open == std::string::npos ? open : format.find('}', open);
    // Covers both a missing "{0" and a missing "}": the format comes back unchanged.
    if (close == std::string::npos) return format;
    // For "Load {0:F1}%" and 42.5, open is 5 and close is 10, so the pattern is ":F1", then "F1",
    // and the result is "Load 42.5%".
    std::string_view pattern = std::string_view(format).substr(open + 2, close - open - 2);
    if (!pattern.empty() && pattern[0] == ':') pattern.remove_prefix(1);
    int decimals = Decimals(pattern);
    std::string shown = decimals < 0 ? Shortest(value) : Fixed(value, decimals);
    return format.substr(0, open) + shown + format.substr(close + 1);
}

void ProgressText::OnFirstFrame() { text = sceneObject()->GetComponent<engine::Text>(); }

void ProgressText::OnFrame() {
    // Either handle may be empty, the label when the object has no Text.
    if (!loader || !text) return;
    float progress = loader->Progress();
    text->text = FormatValue(format, progress * 100.0f);
    if (progress < 1.0f) engine::Log::Info("load:" + Shortest(progress));
}

}  // namespace tessel
