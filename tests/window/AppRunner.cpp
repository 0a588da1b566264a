/*
 * Starts the fabricdash binary as a child process, gathers its output through a pipe until the
 * child closes it or the deadline passes, then reaps the child and returns its exit code. runApp
 * is runAppAndSignal with an empty marker, which means no signal is sent.
 */
#include "window/AppRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

extern char** environ;

std::string appPath() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    // Two levels up from the test binary: build/tests/run leads to build/fabricdash, whatever the
    // working directory is.
    auto app = self.parent_path().parent_path() / "fabricdash";
    return std::filesystem::exists(app, ec) ? app.string() : "";
}

AppRun runApp(const std::vector<std::string>& args, const std::vector<std::string>& env, int timeoutSeconds) {
    return runAppAndSignal(args, env, timeoutSeconds, "", 0);
}

AppRun runAppAndSignal(const std::vector<std::string>& args, const std::vector<std::string>& env, int timeoutSeconds,
                       const std::string& marker, int signal) {
    AppRun run;
    bool signalled = false;
    std::string path = appPath();
    std::vector<std::string> argStore{path};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of argStore, so it must be complete before they are
    // taken and outlive the spawn. The same holds for envStore and envp.
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read would not report the end of the output
    // after the child exits.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return run;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd p{out[0], POLLIN, 0};
    char buf[4096];
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        // A timeout or an interrupted wait goes round again, and the check at the top decides
        // whether time is up.
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;  // the app closed its output: it has ended
        run.output.append(buf, static_cast<size_t>(n));
        // Searches all the output so far, because a marker can be split between two reads.
        if (!signalled && !marker.empty() && run.output.find(marker) != std::string::npos) {
            signalled = true;
            kill(pid, signal);
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that was killed or ended by a signal keeps the exit code of -1.
    if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}
