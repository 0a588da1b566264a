#pragma once
// What the game knows about the app it runs in: product name, version, the persistent data folder,
// the development-build flag, the content folder, quitting and opening links.
#include <functional>
#include <string>

namespace engine {

class App {
public:
    static std::string productName() { return "Fabric Dash"; }
    static std::string version();
    // Development shortcuts and switches: on only for a run started with --dev.
    static bool isDevelopmentBuild();
    static void setDevelopmentBuild(bool on);
    static bool isHeadless();
    static void setHeadless(bool on);

    // Persistent data folder: --data-dir, else $XDG_DATA_HOME/fabricdash, else
    // ~/.local/share/fabricdash. Created when missing.
    static const std::string& persistentDataPath();
    static void setPersistentDataPath(const std::string& path);

    // Content folder: --content, else $FD_CONTENT_DIR, else next to the binary, else the source tree.
    static const std::string& contentDir();
    static void setContentDir(const std::string& path);
    static void setExecutablePath(const std::string& path);

    // Asks the world to quit at the end of the frame.
    static void quit();
    // A stop asked from outside (SIGTERM, SIGINT, SIGHUP): safe to call in a signal handler; the
    // frame loops see it and end the run as a quit does, saved.
    static void requestStop();
    static bool stopRequested();
    // What quit() does; the running world sets it for its life.
    static void setQuitHandler(std::function<void()> handler);
    // Hands an http, https or market link to the desktop opener (no shell). Refuses anything else.
    static bool openURL(const std::string& url);
    // Links handed to openURL so far (what a test sees instead of a browser).
    static const std::string& lastOpenedURL();
    static void setOpenerEnabled(bool on);
};

}  // namespace engine
