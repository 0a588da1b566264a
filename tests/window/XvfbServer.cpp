/*
 * Starts one Xvfb process on the first request and gives every caller its display name, or the
 * reason there is none. A single start spawns the server and reads its number from a pipe. The
 * outcome is kept, so a failed start is not tried again, and the static object's destructor stops
 * the process.
 */
#include "window/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

std::string XvfbServer::display(std::string& why) {
    static XvfbServer server;
    if (!server.tried_) server.start();
    why = server.why_;
    return server.display_;
}

void XvfbServer::start() {
    tried_ = true;
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "no pipe for Xvfb";
        return;
    }
    // Xvfb picks a free display and writes its number to the pipe, so parallel test runs never collide.
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1080x1920x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end still open, an Xvfb that dies early would not show as end of
    // file and the loop below would wait for its timeout.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        why_ = "Xvfb is not installed";
        return;
    }
    pid_ = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Each byte may take up to 10 s; "99" and a newline give ":99".
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        why_ = "Xvfb did not start";
        return;
    }
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    // No child was spawned, and kill with pid 0 would signal the tests' own process group.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}
