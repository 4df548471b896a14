/*
 * Stores each reset message under the account id plus eight random hex digits, so that messages
 * for one account get separate files; a folder that cannot be made ends the send first.
 */
#include "server/ResetOutbox.h"

#include "server/PrivateFiles.h"
#include "server/SecureRandom.h"

namespace server {

std::string ResetOutbox::Send(int64_t accountId, const std::string& email, const std::string& code) const {
  std::string error = MakePrivateDirectory(dir_);
  if (!error.empty()) return error;
  std::string name = "reset-" + std::to_string(accountId) + "-" + RandomHex(4) + ".txt";
  return WritePrivateFile(dir_ / name, "To: " + email + "\nSubject: Password reset\n\nYour password reset code: " +
                                           code + "\nIt is valid for one hour.\n");
}

}  // namespace server
