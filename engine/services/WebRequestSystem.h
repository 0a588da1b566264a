#pragma once
// Runs the world's web requests with libcurl's multi interface: transfers advance without blocking
// and finished ones are collected once per frame (update). Requests still running when the world
// ends finish as failed ("aborted").
#include <memory>
#include <string>
#include <vector>

#include "engine/services/WebRequest.h"
#include "engine/time/World.h"

namespace engine {

class WebRequestSystem : public System {
public:
    static constexpr size_t kMaxBodyBytes = WebRequest::kDefaultMaxBodyBytes;  // larger answers fail, they are not ours

    WebRequestSystem();
    ~WebRequestSystem() override;

    std::shared_ptr<WebRequest> start(const std::string& url, const WebRequest::Headers& headers, double timeoutSeconds,
                                      size_t maxBodyBytes = kMaxBodyBytes);
    void abort(const std::shared_ptr<WebRequest>& request);
    size_t pending() const { return transfers_.size(); }

    void update() override { poll(); }
    void poll();

    struct UrlParts {
        std::string scheme;  // "http" or "https"
        std::string host;
        std::string port;  // empty when not given
    };
    // Takes `url` apart with libcurl's URL parser. Refused (false, with `why`): anything but an
    // http:// or https:// address with a host, an address holding user information, white space
    // or line breaks.
    static bool parseUrl(const std::string& url, UrlParts& parts, std::string& why);
    // Accepted URLs: those parseUrl() takes.
    static bool allowedUrl(const std::string& url);
    // An accepted https:// URL; an accepted plain http:// URL to 127.0.0.1 (local test servers).
    static bool isHttps(const std::string& url);
    static bool isLoopbackHttp(const std::string& url);
    // The URL without its query and fragment, for log lines (a query may carry a token).
    static std::string loggable(const std::string& url);
    // A new request for `url` with its limits clamped; already failed, with a warning logged, when
    // the address or a header may not be sent. Both transports start from it.
    static std::shared_ptr<WebRequest> prepare(const std::string& url, const WebRequest::Headers& headers, double timeoutSeconds,
                                               size_t maxBodyBytes);

    struct Transfer;  // one running transfer (defined with the curl code)

private:
    void finish(Transfer& t, int curlCode);
    // The transfers' multi handle, made with the first request (libcurl is loaded then).
    bool openMulti();
    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
