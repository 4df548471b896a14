#pragma once
// An X display for the tests that open a window: a private Xvfb for the test process (ended with it), or, where
// there is no Xvfb, the display DISPLAY names. SDL is told to use its X11 driver.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class TestDisplay {
public:
    /// Empty when a display is there (DISPLAY is set for the process), else why there is none.
    static const std::string& Ensure() {
        static TestDisplay display;
        return display.whyNot_;
    }

    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

private:
    TestDisplay() {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string number = StartXvfb();
        if (!number.empty()) {
            setenv("DISPLAY", (":" + number).c_str(), 1);
            return;
        }
        const char* given = std::getenv("DISPLAY");
        if (!given || !*given)
            whyNot_ = "no X server: Xvfb did not start (scripts/deps installs it) and DISPLAY is unset";
    }
    ~TestDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    /// The display number of a new Xvfb, once it takes connections; empty when it does not start.
    std::string StartXvfb() {
        int fds[2];
        if (pipe(fds) != 0) return {};
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        // Xvfb writes the number it took, then a new line, when it is ready.
        while (pid_ > 0 && poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (c != '\n' || number.empty()) {
            if (pid_ > 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
            pid_ = -1;
            return {};
        }
        return number;
    }

    pid_t pid_ = -1;
    std::string whyNot_;
};
