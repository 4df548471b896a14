#pragma once
#include <set>
#include <string>
#include <string_view>

namespace online {

/// Keeps secrets out of the client's debug log lines: values of the members "token", "GUID" and "secret" (a new
/// guest's) at any depth of a JSON text (JSON texts inside strings included), and every registered secret in
/// plain, JSON-escaped and URL-encoded form.
class VornaLogRedactor {
public:
    /// Shown in place of a secret.
    static constexpr std::string_view Hidden = "***";

    /// Secrets shorter than four characters are ignored: they would blank out ordinary text.
    void AddSecret(std::string_view secret);
    std::string Redact(std::string_view text) const;

private:
    std::string Scrub(std::string text) const;
    std::set<std::string> secrets_;
};

}  // namespace online
