// fabricdash in a browser page. The page (web/page/fabricdash-page.js) turns its URL's query into
// the command line, mounts the saved data folder from IndexedDB at /data and the packed content at
// /content, then calls main(), which starts the game and hands the frame loop to the browser. The
// functions below are what the page calls between frames.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameStart.h"
#include "app/Options.h"
#include "app/web/WebRun.h"
#include "engine/Engine.h"

namespace {

std::unique_ptr<WebRun>& theRun() {
    static std::unique_ptr<WebRun> run;
    return run;
}

void onFrame() {
    if (auto& run = theRun()) run->frame();
}

// The browser console keeps the log: errors as errors, warnings as warnings, the rest as info.
void logToConsole(engine::LogLevel level, const std::string& line) {
    const int kind = level == engine::LogLevel::Error ? 2 : level == engine::LogLevel::Warning ? 1 : 0;
    EM_ASM({
        const text = UTF8ToString($1);
        if ($0 == 2) console.error(text);
        else if ($0 == 1) console.warn(text);
        else console.info(text);
    }, kind, line.c_str());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void fd_back() {
    if (auto& run = theRun()) run->back();
}

EMSCRIPTEN_KEEPALIVE void fd_page_hidden(int hidden) {
    if (auto& run = theRun()) run->pageHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void fd_user_gesture() {
    if (auto& run = theRun()) run->userGesture();
}

// The UI dump's lines; the text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* fd_dump_ui() {
    static std::string text;
    text = theRun() ? theRun()->dumpUi() : std::string();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* fd_runner() {
    static std::string text;
    text = theRun() ? theRun()->runnerText() : std::string("null");
    return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    Options o;
    if (int rc = parseOptions(argc, argv, o); rc >= 0) return rc;
    engine::Log::setStderr(false);
    static const bool verbose = o.verbose;
    engine::Log::addSink([](engine::LogLevel level, const std::string& line) {
        if (verbose || level >= engine::LogLevel::Warning) logToConsole(level, line);
    });
    engine::App::setDevelopmentBuild(o.dev);
    engine::App::setContentDir(o.content.empty() ? "/content" : o.content);
    engine::App::setPersistentDataPath(o.dataDir.empty() ? "/data" : o.dataDir);
    if (!sceneExists(o.scene)) {
        engine::Log::error("There is no scene named \"" + o.scene + "\"");
        return 2;
    }
    theRun() = std::make_unique<WebRun>(o);
    if (int rc = theRun()->start()) {
        theRun().reset();
        return rc;
    }
    emscripten_set_main_loop(onFrame, 0, false);
    return 0;
}
