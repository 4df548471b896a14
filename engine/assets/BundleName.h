#pragma once
#include <string_view>

namespace engine {

/// Bundle names become parts of addresses and file names, so only plain names are accepted: 1 to 128 of
/// letters, digits, "_", "-" and ".", not starting with ".". Nothing with a separator, a parent step, a query or
/// an escape can name a bundle.
class BundleName {
public:
    static bool IsValid(std::string_view name) {
        if (name.empty() || name.size() > 128 || name.front() == '.') return false;
        for (char c : name) {
            bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.';
            if (!plain) return false;
        }
        return name.find("..") == std::string_view::npos;
    }
};

}  // namespace engine
