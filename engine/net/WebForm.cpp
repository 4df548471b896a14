/*
 * Looks up form fields and builds the URL-encoded body, passing every name and value through
 * Escape so that separators inside them cannot split a field.
 */
#include "engine/net/WebForm.h"

namespace engine {

const std::string* WebForm::Find(std::string_view name) const {
    for (auto& f : fields_)
        if (f.name == name) return &f.value;
    // A found pointer refers into fields_, so adding another field can invalidate it.
    return nullptr;
}

std::string WebForm::Escape(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes above 127 give a valid table index: 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '*';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WebForm::UrlEncoded() const {
    std::string out;
    for (auto& f : fields_) {
        // Each field writes at least "=", so out is empty only before the first one.
        if (!out.empty()) out += '&';
        out += Escape(f.name) + "=" + Escape(f.value);
    }
    return out;
}

}  // namespace engine
