#pragma once

#include <filesystem>
#include <string>

namespace server {

/// Delivers password-reset codes. The service sends no e-mail itself: each message is written, owner-only, as
/// one file in the data folder's "outbox/", from where the operator's mail relay (or a test) picks it up.
class ResetOutbox {
 public:
  explicit ResetOutbox(std::filesystem::path dir) : dir_(std::move(dir)) {}

  /// Writes the message for `email`; returns an error text, empty on success.
  std::string Send(int64_t accountId, const std::string& email, const std::string& code) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace server
