/*
 * Starts the server program as a child process and lets a test read its output and end it. The
 * constructor spawns the child, the test reads lines, often passing the first to PortOf to learn
 * where to connect, and then calls Wait or leaves the ending to the destructor. Reads block until
 * a line arrives or the stream ends.
 */
#pragma once

#include "TestClient.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// Handed to the child, so variables a test sets with setenv reach the program.
extern char** environ;

namespace server_test {

/// The program running with its stdout and stderr on pipes; ended with SIGTERM when dropped.
class Program {
 public:
  explicit Program(std::vector<std::string> args) {
    int fds[2], errs[2];
    if (pipe(fds) != 0 || pipe(errs) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, errs[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errs[0]);
    // The program name must be in place before the pointers are taken below, since an insertion
    // can move the strings.
    args.insert(args.begin(), VORNA_SERVER_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, VORNA_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write ends. While one stays open the pipes never report their
    // end, and ReadAll would wait forever.
    close(fds[1]);
    close(errs[1]);
    out_ = fdopen(fds[0], "r");
    err_ = fdopen(errs[0], "r");
  }
  ~Program() {
    // After Wait the pid is free for the system to reuse, so it must not be signalled again.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      Wait();
    }
    if (out_) fclose(out_);
    if (err_) fclose(err_);
  }

  std::string ReadLine() { return ReadLineOf(out_); }
  std::string ReadErrorLine() { return ReadLineOf(err_); }
  // Lines keep their "\n", so a blank line does not end the loop; the end of the stream does.
  std::string ReadAll() {
    std::string text;
    for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) text += line;
    return text;
  }
  // Returns the exit status, or -1 when a signal ended the program.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Terminate() { kill(pid_, SIGTERM); }
  /// Ends it at once, as a crash or a power cut would.
  void Kill() { kill(pid_, SIGKILL); }

 private:
  static std::string ReadLineOf(FILE* stream) {
    char line[1024];
    return stream && fgets(line, sizeof line, stream) ? std::string(line) : "";
  }

  pid_t pid_ = 0;
  FILE* out_ = nullptr;
  FILE* err_ = nullptr;
  bool exited_ = false;
};

/// The port in the line the program prints first when it serves; 0 when the line is not that.
inline int PortOf(const std::string& line) {
  const std::string prefix = "vorna-server listening on http://127.0.0.1:";
  // The shortest line accepted has one digit, "/" and "\n" after the prefix, hence the 3. For
  // "8080/\n" the port text is "8080", which is checked against the shape "9999" before it is
  // converted.
  if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 3 || line.substr(line.size() - 2) != "/\n")
    return 0;
  std::string port = line.substr(prefix.size(), line.size() - prefix.size() - 2);
  return HasShape(port, std::string(port.size(), '9')) ? std::stoi(port) : 0;
}

}  // namespace server_test
