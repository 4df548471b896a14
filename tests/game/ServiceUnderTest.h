#pragma once
// The online service for the fault tests, over a data folder that outlives it: run in-process (and stopped
// cleanly) or as the vorna-server program in a child process (and killed with SIGKILL).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "server/VornaService.h"

extern char** environ;

class ServiceUnderTest {
public:
    enum class Kind { InProcess, Program };

    ServiceUnderTest(Kind kind, std::string dataDir, std::string appId, std::string appSecret)
        : kind_(kind), dataDir_(std::move(dataDir)), appId_(std::move(appId)), appSecret_(std::move(appSecret)) {}
    ~ServiceUnderTest() { Stop(); }

    /// Starts it; false when it did not come up.
    bool Start() {
        if (kind_ == Kind::InProcess) {
            server::ServiceSettings settings;
            settings.dataDir = dataDir_;
            settings.appId = appId_;
            settings.appSecret = appSecret_;
            settings.passwordIterations = 1000;
            service_ = std::make_unique<server::VornaService>(settings);
            port_ = service_->Start();
            return port_ > 0;
        }
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> args{VORNA_SERVER_PROGRAM, "--data",       dataDir_,   "--port",
                                      "0",                  "--app-id",     appId_,     "--app-secret",
                                      appSecret_};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, VORNA_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // Kept open while it runs: a write to a closed pipe would end it.
        out_ = fdopen(fds[0], "r");
        char line[256] = {};
        const std::string prefix = "vorna-server listening on http://127.0.0.1:";
        if (out_ && fgets(line, sizeof line, out_) && std::string(line).rfind(prefix, 0) == 0)
            port_ = std::atoi(line + prefix.size());
        return pid_ > 0 && port_ > 0;
    }
    /// In-process: a clean stop. The program: killed, with no chance to finish anything.
    void Stop() {
        service_.reset();
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
        if (out_) fclose(out_);
        out_ = nullptr;
        port_ = 0;
    }
    int port() const { return port_; }
    const std::string& dataDir() const { return dataDir_; }

private:
    Kind kind_;
    std::string dataDir_, appId_, appSecret_;
    std::unique_ptr<server::VornaService> service_;
    pid_t pid_ = 0;
    FILE* out_ = nullptr;
    int port_ = 0;
};
