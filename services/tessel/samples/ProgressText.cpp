#include "services/tessel/samples/ProgressText.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

ENGINE_REGISTER_COMPONENT(tessel::ProgressText);

namespace tessel {

namespace {

/// The value as the platform prints a float: up to seven significant digits, no trailing zeros.
std::string Shortest(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

std::string Fixed(float value, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    return buf;
}

/// Decimals a format spec asks for ("0" -> 0, "0.00" -> 2, "F1" -> 1, "N2" -> 2); -1 for the default form.
int Decimals(std::string_view spec) {
    if (spec.empty()) return -1;
    if ((spec[0] == 'F' || spec[0] == 'N' || spec[0] == 'f' || spec[0] == 'n')) {
        int n = 0;
        for (char c : spec.substr(1))
            if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
        return spec.size() == 1 ? 2 : n;
    }
    std::size_t dot = spec.find('.');
    return dot == std::string_view::npos ? 0 : static_cast<int>(spec.size() - dot - 1);
}

}  // namespace

std::string ProgressText::FormatValue(const std::string& format, float value) {
    std::size_t open = format.find("{0");
    std::size_t close = open == std::string::npos ? open : format.find('}', open);
    if (close == std::string::npos) return format;
    std::string_view spec = std::string_view(format).substr(open + 2, close - open - 2);
    if (!spec.empty() && spec[0] == ':') spec.remove_prefix(1);
    int decimals = Decimals(spec);
    std::string shown = decimals < 0 ? Shortest(value) : Fixed(value, decimals);
    return format.substr(0, open) + shown + format.substr(close + 1);
}

void ProgressText::Start() { text = gameObject()->GetComponent<engine::Text>(); }

void ProgressText::Update() {
    if (!loader || !text) return;
    float progress = loader->Progress();
    text->text = FormatValue(format, progress * 100.0f);
    if (progress < 1.0f) engine::Log::Info("load:" + Shortest(progress));
}

}  // namespace tessel
