#pragma once
// A program of the project run as a person runs it, its standard output kept in a file and its standard error in
// another beside it (".err").
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class Program {
public:
    Program(const std::string& path, const std::vector<std::string>& arguments, std::string output)
        : output_(std::move(output)) {
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
            dup2(open((output_ + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Program() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// What it has written so far to its standard output, and to its standard error.
    std::string Output() const { return Read(output_); }
    std::string Errors() const { return Read(output_ + ".err"); }
    /// Waits until its output holds `text`; false when it ends or `seconds` pass first.
    bool WaitFor(const std::string& text, double seconds) {
        for (auto end = Deadline(seconds); std::chrono::steady_clock::now() < end; Nap()) {
            if (Output().find(text) != std::string::npos) return true;
            if (Ended()) return Output().find(text) != std::string::npos;
        }
        return false;
    }
    /// Its exit code once it has ended; -1 when it is still running after `seconds` (or was killed).
    int Wait(double seconds) {
        for (auto end = Deadline(seconds); std::chrono::steady_clock::now() < end; Nap())
            if (Ended()) return exitCode_;
        return -1;
    }
    /// The last line it wrote.
    std::string LastLine() const {
        std::string text = Output(), last;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) last = line;
        return last;
    }

private:
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::chrono::steady_clock::time_point Deadline(double seconds) {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    }
    static void Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }
    bool Ended() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }

    std::string output_;
    pid_t pid_ = -1;
    int exitCode_ = -1;
};
