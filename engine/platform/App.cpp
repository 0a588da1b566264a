/*
 * Holds the process-wide settings of the app and resolves its folders on first use. The static
 * methods share one AppState reached through st(), so a path given to a setter before the first
 * question wins over the environment. Stopping has two roads: quit() runs the handler that was
 * set, while requestStop() only raises a flag to be polled through stopRequested(). openURL()
 * filters a link by its scheme, records it, and then either logs it or hands it to the platform.
 */
#include "engine/platform/App.h"

#include <atomic>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

#include "engine/platform/Log.h"

extern char** environ;

namespace engine {
namespace fs = std::filesystem;
namespace {
// An empty dataPath or contentDir means "not resolved yet": the getters test for that and keep
// what they find.
struct AppState {
    std::string dataPath, contentDir, exePath, lastURL;
    bool headless = true;
    bool opener = true;
    bool development = false;
};
AppState& st() {
    static AppState s;
    return s;
}
}  // namespace

std::string App::version() { return FD_VERSION; }
bool App::isDevelopmentBuild() { return st().development; }
void App::setDevelopmentBuild(bool on) { st().development = on; }
bool App::isHeadless() { return st().headless; }
void App::setHeadless(bool on) { st().headless = on; }

const std::string& App::persistentDataPath() {
    auto& s = st();
    if (s.dataPath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // XDG_DATA_HOME=/x gives /x/fabricdash. A variable that is set but empty counts as unset,
        // and without HOME the path starts at the current folder.
        if (xdg && *xdg) s.dataPath = std::string(xdg) + "/fabricdash";
        else s.dataPath = std::string(home && *home ? home : ".") + "/.local/share/fabricdash";
        std::error_code ec;
        fs::create_directories(s.dataPath, ec);
        // The path is kept and returned even when the folder could not be made, so a caller learns
        // of it only when it uses the folder.
        if (ec) Log::error("[App] Cannot create data folder " + s.dataPath + ": " + ec.message());
    }
    return s.dataPath;
}

void App::setPersistentDataPath(const std::string& path) {
    st().dataPath = path;
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) Log::error("[App] Cannot create data folder " + path + ": " + ec.message());
}

const std::string& App::contentDir() {
    auto& s = st();
    if (s.contentDir.empty()) {
        const char* env = std::getenv("FD_CONTENT_DIR");
        std::error_code ec;
        // The answer is cached, so setExecutablePath() has to come before the first call here for
        // the folder next to the binary to be considered.
        if (env && *env) s.contentDir = env;
        else if (!s.exePath.empty() && fs::is_directory(fs::path(s.exePath).parent_path() / "content", ec))
            s.contentDir = (fs::path(s.exePath).parent_path() / "content").string();
        else s.contentDir = std::string(FD_SOURCE_DIR) + "/content";
    }
    return s.contentDir;
}

void App::setContentDir(const std::string& path) { st().contentDir = path; }
void App::setExecutablePath(const std::string& path) { st().exePath = path; }

namespace {
std::function<void()>& quitHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

namespace {
// Atomic because a signal handler may set it while a frame loop reads it.
std::atomic<bool> g_stopRequested{false};
}  // namespace

void App::requestStop() { g_stopRequested.store(true); }
bool App::stopRequested() { return g_stopRequested.load(); }

void App::quit() {
    if (quitHandler()) quitHandler()();
}

void App::setQuitHandler(std::function<void()> handler) { quitHandler() = std::move(handler); }

bool App::openURL(const std::string& url) {
    bool allowed = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("market://", 0) == 0;
    if (!allowed) {
        Log::warning("[App] Refusing to open link: " + url);
        return false;
    }
    // Recorded before the opener check, so a headless run sees the link too; a refused link leaves
    // the earlier one in place.
    st().lastURL = url;
    if (!st().opener || isHeadless()) {
        Log::info("[App] Open link: " + url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    // A new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return true;
#else
    // The opener gets the link as one argument; no shell ever sees it.
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::warning("[App] Cannot start xdg-open for " + url);
        return false;
    }
    // The opener hands the link on and ends; waiting for it on the side keeps it from lingering as
    // a defunct child until the game exits.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

const std::string& App::lastOpenedURL() { return st().lastURL; }
void App::setOpenerEnabled(bool on) { st().opener = on; }

}  // namespace engine
