#include "engine/services/WebRequestSystem.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/platform/App.h"
#include "engine/platform/Log.h"

namespace engine {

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
    if (t->body.size() + n > t->request->maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

CURLM* asMulti(void* m) { return static_cast<CURLM*>(m); }


bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

WebRequestSystem::WebRequestSystem() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) Log::error("[WebRequest] Cannot start the web request machinery");
}

WebRequestSystem::~WebRequestSystem() {
    for (auto& t : transfers_) {
        curl_multi_remove_handle(asMulti(multi_), t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headerList);
        t->request->fail("aborted");
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(asMulti(multi_));
}

bool WebRequestSystem::allowedUrl(const std::string& url) {
    std::string head = lower(url.substr(0, 8));
    size_t hostAt = head.rfind("http://", 0) == 0 ? 7 : head.rfind("https://", 0) == 0 ? 8 : 0;
    return hostAt > 0 && url.size() > hostAt && url[hostAt] != '/' && !hasLineBreak(url) &&
           url.find_first_of(" \t") == std::string::npos;
}

bool WebRequestSystem::isHttps(const std::string& url) { return allowedUrl(url) && lower(url.substr(0, 8)) == "https://"; }

bool WebRequestSystem::isLoopbackHttp(const std::string& url) {
    if (!allowedUrl(url) || lower(url.substr(0, 7)) != "http://") return false;
    const std::string rest = url.substr(7);
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    return authority == "127.0.0.1" || authority.rfind("127.0.0.1:", 0) == 0;
}

std::string WebRequestSystem::loggable(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

std::shared_ptr<WebRequest> WebRequestSystem::start(const std::string& url, const WebRequest::Headers& headers,
                                                    double timeoutSeconds, size_t maxBodyBytes) {
    auto r = std::make_shared<WebRequest>();
    r->url = url;
    r->headers = headers;
    r->timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : WebRequest::kDefaultTimeoutSeconds;
    r->maxBodyBytes = maxBodyBytes > 0 && maxBodyBytes < kMaxBodyBytes ? maxBodyBytes : kMaxBodyBytes;

    auto refuse = [&](const std::string& why) {
        Log::warning("[WebRequest] " + why);
        r->fail(why);
        return r;
    };
    if (!allowedUrl(url)) return refuse("Refusing URL (only http and https are allowed): " + loggable(url));
    for (auto& [name, value] : headers)
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos)
            return refuse("Refusing request with an invalid header: " + name);
    if (!multi_) return refuse("Web requests are not available");

    auto t = std::make_unique<Transfer>();
    t->request = r;
    t->easy = curl_easy_init();
    if (!t->easy) return refuse("Cannot create a web request");
    for (auto& [name, value] : headers) {
        std::string line = name + (value.empty() ? ";" : ": " + value);  // "Name;" sends an empty value
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    CURL* e = t->easy;
    const std::string agent = App::productName() + "/" + App::version();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    const bool secure = lower(url.substr(0, 8)) == "https://";
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r->timeoutSeconds * 1000.0));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(asMulti(multi_), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        curl_slist_free_all(t->headerList);
        return refuse("Cannot start the web request to " + loggable(url));
    }
    transfers_.push_back(std::move(t));
    return r;
}

void WebRequestSystem::abort(const std::shared_ptr<WebRequest>& request) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t->request == request; });
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(asMulti(multi_), (*it)->easy);
    curl_easy_cleanup((*it)->easy);
    curl_slist_free_all((*it)->headerList);
    (*it)->request->fail("aborted");
    transfers_.erase(it);
}

void WebRequestSystem::poll() {
    if (!multi_ || transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(asMulti(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(asMulti(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (t) finish(*t, static_cast<int>(msg->data.result));
    }
}

void WebRequestSystem::finish(Transfer& t, int curlCode) {
    WebRequest& r = *t.request;
    auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.isDone = true;
        r.status = status;
        r.body = std::move(t.body);
        r.succeeded = status > 0 && status < 400;
        r.error = r.succeeded ? "" : "HTTP " + std::to_string(status);
    } else if (t.tooLarge) {
        r.fail("answer larger than " + std::to_string(r.maxBodyBytes) + " bytes");
    } else {
        r.fail(t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code)));
    }
    if (!r.succeeded) Log::warning("[WebRequest] GET " + loggable(r.url) + " failed: " + r.error);

    curl_multi_remove_handle(asMulti(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headerList);
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& p) { return p.get() == &t; });
    if (it != transfers_.end()) transfers_.erase(it);
}

}  // namespace engine
