// The browser build's web requests: the browser's own fetch (emscripten_fetch) in place of
// libcurl, with the same rules as the desktop: only http and https URLs, no header with a line
// break, the request's time-out and body limit. Transfers run in the browser and finish between
// frames; poll() hands finished ones to their requests once per frame, as the curl version does.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/services/WebRequestRules.h"
#include "engine/services/WebRequestSystem.h"

namespace engine {

struct WebRequestSystem::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::shared_ptr<WebRequest> request;
    std::vector<std::string> headerText;  // what headerPointers points into, kept while it runs
    std::vector<const char*> headerPointers;
    bool ended = false;  // the browser is done with it (answer, error or time-out)
};

namespace {

void onEnded(emscripten_fetch_t* fetch) {
    if (auto* t = static_cast<WebRequestSystem::Transfer*>(fetch->userData)) t->ended = true;
}

}  // namespace

WebRequestSystem::WebRequestSystem() = default;

WebRequestSystem::~WebRequestSystem() {
    for (auto& t : transfers_) {
        t->fetch->userData = nullptr;
        emscripten_fetch_close(t->fetch);  // aborts one still running
        t->request->fail("aborted");
    }
    transfers_.clear();
}

bool WebRequestSystem::openMulti() { return true; }

std::shared_ptr<WebRequest> WebRequestSystem::start(const std::string& url, const WebRequest::Headers& headers,
                                                    double timeoutSeconds, size_t maxBodyBytes) {
    auto r = prepare(url, headers, timeoutSeconds, maxBodyBytes);
    if (r->isDone) return r;
    auto refuse = [&](const std::string& why) {
        Log::warning("[WebRequest] " + why);
        r->fail(why);
        return r;
    };

    auto t = std::make_unique<Transfer>();
    t->request = r;
    for (auto& [name, value] : headers) {
        t->headerText.push_back(name);
        t->headerText.push_back(value);
    }
    for (auto& s : t->headerText) t->headerPointers.push_back(s.c_str());
    t->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(r->timeoutSeconds * 1000.0);
    attr.requestHeaders = t->headerPointers.data();
    attr.userData = t.get();
    attr.onsuccess = onEnded;
    attr.onerror = onEnded;
    t->fetch = emscripten_fetch(&attr, url.c_str());
    if (!t->fetch) return refuse("Cannot start the web request to " + loggable(url));
    transfers_.push_back(std::move(t));
    return r;
}

void WebRequestSystem::abort(const std::shared_ptr<WebRequest>& request) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t->request == request; });
    if (it == transfers_.end()) return;
    (*it)->fetch->userData = nullptr;
    emscripten_fetch_close((*it)->fetch);
    (*it)->request->fail("aborted");
    transfers_.erase(it);
}

void WebRequestSystem::poll() {
    for (size_t i = 0; i < transfers_.size();) {
        if (transfers_[i]->ended) finish(*transfers_[i], 0);  // removes it
        else ++i;
    }
}

void WebRequestSystem::finish(Transfer& t, int) {
    WebRequest& r = *t.request;
    const emscripten_fetch_t* f = t.fetch;
    // The browser answers status 0 when no answer came (refused, unreachable, timed out, blocked).
    if (f->status == 0) {
        r.fail(f->readyState == 4 && f->statusText[0] ? std::string(f->statusText) : std::string("no answer"));
    } else if (f->numBytes > r.maxBodyBytes) {
        r.fail("answer larger than " + std::to_string(r.maxBodyBytes) + " bytes");
    } else {
        r.isDone = true;
        r.status = f->status;
        r.body.assign(f->data ? f->data : "", static_cast<size_t>(f->numBytes));
        r.succeeded = r.status > 0 && r.status < 400;
        r.error = r.succeeded ? "" : "HTTP " + std::to_string(r.status);
    }
    if (!r.succeeded) Log::warning("[WebRequest] GET " + loggable(r.url) + " failed: " + r.error);
    emscripten_fetch_close(t.fetch);
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& p) { return p.get() == &t; });
    if (it != transfers_.end()) transfers_.erase(it);
}

}  // namespace engine
#endif
