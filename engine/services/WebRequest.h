#pragma once
// One HTTP GET web request and its answer. Requests run asynchronously in the world's
// WebRequestSystem (libcurl's multi interface, polled once per frame); a routine waits for one with
//   auto r = engine::WebRequest::get(url, {{"Content-Type", "application/json"}});
//   WebRequest* request = r.get();   // r keeps it alive while the routine waits
//   co_await engine::WaitUntil([request] { return request->isDone; });
// (Capture the pointer, not the shared_ptr: GCC 12 destroys closures inside co_await twice.)
//
// Outcomes, once isDone:
// - an answer with a status of 200-299: succeeded, status and body set, error empty;
// - any other answer (an error status, or a redirect that is not followed: https follows
//   redirects to https only, plain http none): not succeeded, status and body as sent, error
//   "HTTP <status>";
// - no answer (refused, unreachable, time-out, bad URL, aborted): not succeeded, status 0, body
//   empty, error saying why.
// Only http:// and https:// URLs are accepted (also when following redirects; a request that
// starts on https:// follows redirects only to https://, so its certificate checks cannot be
// stepped around); header names and values may not contain line breaks. Certificates and host
// names are always checked. An answer longer than `maxBodyBytes` fails.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebRequest {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    static constexpr double kDefaultTimeoutSeconds = 30.0;

    static constexpr size_t kDefaultMaxBodyBytes = 16u << 20;

    // Starts a GET in the current world. A time-out of 0 or less means kDefaultTimeoutSeconds; a
    // body limit of 0 (or above the default) means kDefaultMaxBodyBytes.
    static std::shared_ptr<WebRequest> get(const std::string& url, const Headers& headers = {},
                                           double timeoutSeconds = kDefaultTimeoutSeconds,
                                           size_t maxBodyBytes = kDefaultMaxBodyBytes);

    std::string url;
    Headers headers;
    double timeoutSeconds = kDefaultTimeoutSeconds;
    size_t maxBodyBytes = kDefaultMaxBodyBytes;

    bool isDone = false;
    bool succeeded = false;
    long status = 0;
    std::string body;
    std::string error;

    bool isNetworkError() const { return isDone && status == 0 && !succeeded; }
    bool isHttpError() const { return isDone && status >= 400; }

    // Marks the request finished without an answer (used by the system).
    void fail(const std::string& why);
};

}  // namespace engine
