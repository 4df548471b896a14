/*
 * Wraps POSIX file calls so that a failure comes back as a text with the system's reason, and
 * success as an empty text. Folder creation works from the topmost missing parent down. A write
 * goes to a neighbouring ".tmp" file and takes the final name only after its bytes are flushed.
 * Reading reports failure as no value, without a reason.
 */
#include "server/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace server {

namespace {

// Reads errno, so it has to run before another system call, such as the close in WritePrivateFile,
// can overwrite it.
std::string SystemError(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::string MakePrivateDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return "";
  if (dir.has_parent_path() && !dir.parent_path().empty()) {
    std::string parent = MakePrivateDirectory(dir.parent_path());
    if (!parent.empty()) return parent;
  }
  // EEXIST is accepted because the folder can appear between the check above and this call.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return SystemError("cannot create folder", dir);
  return "";
}

std::string WritePrivateFile(const std::filesystem::path& file, std::string_view content) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  // The mode passed here counts only when the file is created; the fchmod below also covers a
  // ".tmp" left by an earlier run.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return SystemError("cannot write", temp);
  ::fchmod(fd, 0600);
  size_t done = 0;
  while (done < content.size()) {
    // One write may take fewer bytes than asked, so the loop goes on from `done`.
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string error = SystemError("cannot write", temp);
      ::close(fd);
      return error;
    }
    done += size_t(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) return SystemError("cannot flush", temp);
  if (::rename(temp.c_str(), file.c_str()) != 0) return SystemError("cannot rename to", file);
  return "";
}

std::string TouchPrivateFile(const std::filesystem::path& file) {
  // Without O_TRUNC an existing file keeps its content.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return SystemError("cannot create", file);
  ::close(fd);
  return "";
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace server
