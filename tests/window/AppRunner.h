#pragma once
// Runs the fabricdash binary of this build (next to the test binary's folder) and waits for it.
#include <string>
#include <vector>

struct AppRun {
    int exitCode = -1;
    bool timedOut = false;
    std::string output;  // stdout and stderr
};

// The fabricdash binary of this build; empty when it is not there.
std::string appPath();
// Runs it with `args`, adding `env` ("NAME=value") to the environment; kills it after `timeoutSeconds`.
AppRun runApp(const std::vector<std::string>& args, const std::vector<std::string>& env, int timeoutSeconds);
// The same, but once `marker` shows in its output the app is sent `signal` (as a desktop does
// when it closes the app).
AppRun runAppAndSignal(const std::vector<std::string>& args, const std::vector<std::string>& env, int timeoutSeconds,
                       const std::string& marker, int signal);
