/*
 * Masks secrets in log text in two passes. Redact decodes the text as JSON and empties members
 * whose names mark them as secret, descending into lists, objects and strings that hold JSON.
 * Scrub then replaces registered secrets wherever they occur, which also covers text that is not
 * JSON. A secret must be registered before the line that shows it is redacted.
 */
#include "online/VornaLogRedactor.h"

#include <algorithm>
#include <cctype>

#include "engine/net/WebForm.h"
#include "online/MiniJSON.h"

namespace online {
namespace {

bool isSecretKey(const std::string& key) {
    std::string k = key;
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return k == "token" || k == "guid" || k == "secret";
}

JsonValue redactValue(const JsonValue& value, int depth);

// A string that holds a JSON object or list (a record sent as text) is redacted inside and written back.
JsonValue redactString(const std::string& text, int depth) {
    // `depth` rises when a string is opened, not for nested lists or objects; beyond 8 a string
    // stays undecoded, which bounds the recursion.
    if (depth > 8) return JsonValue(text);
    auto inner = MiniJSON::jsonDecode(text);
    if (!inner.isTable() && !inner.isList()) return JsonValue(text);
    auto written = MiniJSON::jsonEncode(redactValue(inner, depth + 1));
    return JsonValue(written.value_or(""));
}

JsonValue redactValue(const JsonValue& value, int depth) {
    if (value.isString()) return redactString(value.asString(), depth);
    if (value.isList()) {
        auto list = MakeList();
        for (auto& v : *value.list()) list->push_back(redactValue(v, depth));
        return JsonValue(list);
    }
    if (value.isTable()) {
        auto table = MakeTable();
        for (auto& [k, v] : *value.table()) table->Set(k, isSecretKey(k) ? JsonValue("") : redactValue(v, depth));
        return JsonValue(table);
    }
    return value;
}

void replaceAll(std::string& text, const std::string& what, std::string_view with) {
    if (what.empty()) return;
    // The search resumes after the inserted text; replacing "/" by "\/" would otherwise find its
    // own slash for ever.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

void VornaLogRedactor::AddSecret(std::string_view secret) {
    if (secret.size() >= 4) secrets_.emplace(secret);
}

std::string VornaLogRedactor::Redact(std::string_view text) const {
    auto value = MiniJSON::jsonDecode(text);
    std::string out(text);
    if (value.isTable() || value.isList()) {
        if (auto written = MiniJSON::jsonEncode(redactValue(value, 0))) out = *written;
    }
    return Scrub(std::move(out));
}

std::string VornaLogRedactor::Scrub(std::string text) const {
    for (auto& secret : secrets_) {
        // Encoding puts a quote at each end, cut off here so that the secret also matches inside a
        // longer string. The fallback is two quotes, leaving an empty form that replaceAll skips.
        std::string escaped = MiniJSON::jsonEncode(JsonValue(secret)).value_or("\"\"");
        escaped = escaped.substr(1, escaped.size() - 2);
        std::string slashEscaped = escaped;
        replaceAll(slashEscaped, "/", "\\/");
        for (const std::string& form : {secret, escaped, slashEscaped, engine::WebForm::Escape(secret)})
            replaceAll(text, form, Hidden);
    }
    return text;
}

}  // namespace online
