/*
 * Runs GET requests side by side on one libcurl multi handle, without blocking the frame. start()
 * checks the request, fills an easy handle and adds it to the multi handle; poll() moves the
 * transfers on and passes each ended one to finish(), which copies the outcome into the shared
 * WebRequest and frees the handle. libcurl is opened at run time through a table of function
 * pointers, so curl() has to succeed before api() may be used. A transfer leaves transfers_
 * through finish(), abort() or the destructor, and each of them releases its libcurl resources by
 * hand.
 */
#include "engine/services/WebRequestSystem.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/services/WebRequestRules.h"

namespace engine {

// libcurl holds raw pointers to this object and its errorText while the transfer runs, so it must
// not move in memory. It has no destructor that frees easy or headerList; whoever drops a Transfer
// frees them first. The shared request stays alive here even if the caller lets go of it.
struct WebRequestSystem::Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::shared_ptr<WebRequest> request;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebRequestSystem::Transfer*>(user);
    size_t n = size * count;
    // Checked before appending, so the body never grows past the limit; an answer of exactly
    // maxBodyBytes is still accepted.
    if (t->body.size() + n > t->request->maxBodyBytes) {
        // Returning fewer bytes than were offered ends the transfer with a general write error;
        // this flag lets finish() give the real reason.
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// libcurl's functions, from the library opened on the first request (a game that asks nothing
// never loads it and the ~25 libraries it needs).
struct Curl {
    // decltype takes the signature from curl.h without calling the function, so the program needs
    // no link to libcurl. A new function needs a pointer here and a find() in load().
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_free) free = nullptr;

    bool load(const SharedLibrary& lib, std::string& error) {
        // The chain stops at the first function that is not found, so the table is usable only
        // when this returns true.
        return lib.find(global_init, "curl_global_init", error) && lib.find(multi_init, "curl_multi_init", error) &&
               lib.find(multi_cleanup, "curl_multi_cleanup", error) &&
               lib.find(multi_add_handle, "curl_multi_add_handle", error) &&
               lib.find(multi_remove_handle, "curl_multi_remove_handle", error) &&
               lib.find(multi_perform, "curl_multi_perform", error) &&
               lib.find(multi_info_read, "curl_multi_info_read", error) && lib.find(easy_init, "curl_easy_init", error) &&
               lib.find(easy_cleanup, "curl_easy_cleanup", error) && lib.find(easy_setopt, "curl_easy_setopt", error) &&
               lib.find(easy_getinfo, "curl_easy_getinfo", error) &&
               lib.find(easy_strerror, "curl_easy_strerror", error) &&
               lib.find(slist_append, "curl_slist_append", error) &&
               lib.find(slist_free_all, "curl_slist_free_all", error) && lib.find(url, "curl_url", error) &&
               lib.find(url_set, "curl_url_set", error) && lib.find(url_get, "curl_url_get", error) &&
               lib.find(url_cleanup, "curl_url_cleanup", error) && lib.find(free, "curl_free", error);
    }
};

// The library, loaded and initialised once per process; none (and why in `error`) when it cannot be.
const Curl* curl(std::string& error) {
    static std::string failure;
    // Runs once, on the first call. A failure is remembered too: later calls do not try again and
    // report the same reason.
    static const Curl* loaded = [] () -> const Curl* {
        // Static, because the function pointers in c are used for as long as the process asks for
        // requests.
        static SharedLibrary lib;
        static Curl c;
        if (!lib.open({"libcurl.so.4", "libcurl.so"}, failure) || !c.load(lib, failure)) return nullptr;
        if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            failure = "libcurl does not initialise";
            return nullptr;
        }
        return &c;
    }();
    if (!loaded) error = failure;
    return loaded;
}

// Set once a transfer exists: the library is loaded.
const Curl& api() {
    std::string unused;
    // There is no null check, so call this only after curl() has succeeded, as it has whenever
    // multi_ is set.
    return *curl(unused);
}

CURLM* asMulti(void* m) { return static_cast<CURLM*>(m); }

using requestrules::hasLineBreak;
using requestrules::lower;

}  // namespace

WebRequestSystem::WebRequestSystem() = default;

WebRequestSystem::~WebRequestSystem() {
    if (!multi_) return;  // nothing was ever asked
    // Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
    // last. Failing the requests matters because callers may still hold them and look at isDone.
    for (auto& t : transfers_) {
        api().multi_remove_handle(asMulti(multi_), t->easy);
        api().easy_cleanup(t->easy);
        api().slist_free_all(t->headerList);
        t->request->fail("aborted");
    }
    transfers_.clear();
    api().multi_cleanup(asMulti(multi_));
}

bool WebRequestSystem::openMulti() {
    if (multi_) return true;
    std::string error;
    const Curl* c = curl(error);
    if (c) multi_ = c->multi_init();
    // The error text is empty when the library loaded but multi_init() gave nothing, so the reason
    // is added only when there is one.
    if (!multi_) Log::error("[WebRequest] Cannot start the web request machinery" + (error.empty() ? "" : ": " + error));
    return multi_ != nullptr;
}

bool WebRequestSystem::parseUrl(const std::string& url, UrlParts& parts, std::string& why) {
    parts = UrlParts{};
    std::string head = lower(url.substr(0, 8));
    size_t hostAt = head.rfind("http://", 0) == 0 ? 7 : head.rfind("https://", 0) == 0 ? 8 : 0;
    if (hostAt == 0 || url.size() <= hostAt || url[hostAt] == '/' || hasLineBreak(url) ||
        url.find_first_of(" \t") != std::string::npos) {
        why = "only http and https addresses with a host are allowed";
        return false;
    }
    // The address is taken apart by libcurl's own parser, so the host checked here is the host
    // libcurl connects to (a text check can be fooled: "http://127.0.0.1:x@other/" is user
    // "127.0.0.1", password "x", host "other").
    const Curl* c = curl(why);
    if (!c) {
        why = "the address cannot be checked: " + why;
        return false;
    }
    CURLU* u = c->url();
    if (!u) {
        why = "the address cannot be checked";
        return false;
    }
    // Fetches one part of the address, or sets out to empty and answers false when it is absent.
    // The text is allocated by libcurl and must go back through its own free.
    auto part = [&](CURLUPart which, std::string& out) {
        char* text = nullptr;
        const bool found = c->url_get(u, which, &text, 0) == CURLUE_OK && text;
        out = found ? text : "";
        if (text) c->free(text);
        return found;
    };
    bool ok = c->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    if (!ok) why = "is not a well-formed address";
    std::string user, password, options;
    if (ok && (part(CURLUPART_USER, user) || part(CURLUPART_PASSWORD, password) || part(CURLUPART_OPTIONS, options))) {
        why = "holds a user name or password, which is never sent";
        ok = false;
    }
    if (ok) {
        part(CURLUPART_SCHEME, parts.scheme);
        part(CURLUPART_HOST, parts.host);
        // With no flags given, libcurl reports no default port, so the port stays empty unless the
        // address names one.
        part(CURLUPART_PORT, parts.port);
        parts.scheme = lower(parts.scheme);
        if ((parts.scheme != "http" && parts.scheme != "https") || parts.host.empty()) {
            why = "only http and https addresses with a host are allowed";
            ok = false;
        }
    }
    // Failures above set ok instead of returning, so that the parser handle is released on every
    // path.
    c->url_cleanup(u);
    return ok;
}

std::shared_ptr<WebRequest> WebRequestSystem::start(const std::string& url, const WebRequest::Headers& headers,
                                                    double timeoutSeconds, size_t maxBodyBytes) {
    auto r = prepare(url, headers, timeoutSeconds, maxBodyBytes);
    // A refused request is returned as already failed, not as null, so callers can wait on isDone
    // in every case.
    if (r->isDone) return r;
    auto refuse = [&](const std::string& why) {
        Log::warning("[WebRequest] " + why);
        r->fail(why);
        return r;
    };
    if (!openMulti()) return refuse("Web requests are not available");

    auto t = std::make_unique<Transfer>();
    t->request = r;
    t->easy = api().easy_init();
    if (!t->easy) return refuse("Cannot create a web request");
    for (auto& [name, value] : headers) {
        // An Accept header with value text/html becomes "Accept: text/html"; with an empty value
        // it becomes "Accept;". libcurl would take "Accept:" as an order to leave the header out.
        std::string line = name + (value.empty() ? ";" : ": " + value);  // "Name;" sends an empty value
        t->headerList = api().slist_append(t->headerList, line.c_str());
    }
    CURL* e = t->easy;
    const std::string agent = App::productName() + "/" + App::version();
    api().easy_setopt(e, CURLOPT_URL, url.c_str());
    // The option call is variadic and goes through a pointer, so nothing converts the argument:
    // numbers must be written as long (1L, not 1).
    api().easy_setopt(e, CURLOPT_HTTPGET, 1L);
    api().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // An https address may move to another https address only; a plain http one (a local test
    // server) is never followed anywhere: its redirect answer fails the request.
    const bool secure = isHttps(url);
    api().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // The first check is that the certificate chains to a trusted authority, the second that it
    // was issued for this host. One without the other would accept a certificate made for another
    // site.
    api().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    api().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    api().easy_setopt(e, CURLOPT_FOLLOWLOCATION, secure ? 1L : 0L);
    api().easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // Keeps libcurl from using signals for its time-outs, as these would reach the whole process.
    api().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Covers the whole transfer including redirects; 30 seconds becomes 30000.
    api().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r->timeoutSeconds * 1000.0));
    api().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    api().easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());
    // libcurl keeps this pointer and does not copy the list, so the list is freed only after the
    // easy handle.
    api().easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    api().easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    api().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    api().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Lets poll() get from a finished easy handle back to its Transfer.
    api().easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (api().multi_add_handle(asMulti(multi_), e) != CURLM_OK) {
        api().easy_cleanup(e);
        api().slist_free_all(t->headerList);
        return refuse("Cannot start the web request to " + loggable(url));
    }
    // Only the unique_ptr moves; the Transfer stays at the address libcurl was given.
    transfers_.push_back(std::move(t));
    return r;
}

void WebRequestSystem::abort(const std::shared_ptr<WebRequest>& request) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t->request == request; });
    // A request that was refused or has already finished is not in the list, so aborting it does
    // nothing.
    if (it == transfers_.end()) return;
    api().multi_remove_handle(asMulti(multi_), (*it)->easy);
    api().easy_cleanup((*it)->easy);
    api().slist_free_all((*it)->headerList);
    (*it)->request->fail("aborted");
    transfers_.erase(it);
}

void WebRequestSystem::poll() {
    if (!multi_ || transfers_.empty()) return;
    int running = 0;
    api().multi_perform(asMulti(multi_), &running);
    int left = 0;
    // One call may end several transfers, so the queue is drained. finish() erases from
    // transfers_, which is harmless here because the loop walks libcurl's messages and not the
    // vector.
    while (CURLMsg* msg = api().multi_info_read(asMulti(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        api().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        // Do not read msg after this call: removing the handle in finish() makes it invalid.
        if (t) finish(*t, static_cast<int>(msg->data.result));
    }
}

void WebRequestSystem::finish(Transfer& t, int curlCode) {
    WebRequest& r = *t.request;
    auto code = static_cast<CURLcode>(curlCode);
    // This means only that an answer arrived. A 404 lands here too: its status and body are kept,
    // succeeded is false and error is "HTTP 404".
    if (code == CURLE_OK) {
        long status = 0;
        api().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.isDone = true;
        r.status = status;
        r.body = std::move(t.body);
        // A redirect that was not followed is no answer.
        r.succeeded = status >= 200 && status < 300;
        r.error = r.succeeded ? "" : "HTTP " + std::to_string(status);
    } else if (t.tooLarge) {
        r.fail("answer larger than " + std::to_string(r.maxBodyBytes) + " bytes");
    } else {
        // The buffer holds the more detailed text but may be empty; then the general text for the
        // code is used.
        r.fail(t.errorText[0] ? std::string(t.errorText) : std::string(api().easy_strerror(code)));
    }
    if (!r.succeeded) Log::warning("[WebRequest] GET " + loggable(r.url) + " failed: " + r.error);

    api().multi_remove_handle(asMulti(multi_), t.easy);
    api().easy_cleanup(t.easy);
    api().slist_free_all(t.headerList);
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& p) { return p.get() == &t; });
    // Destroys t and its hold on the request, so neither t nor r may be used after this.
    if (it != transfers_.end()) transfers_.erase(it);
}

}  // namespace engine
