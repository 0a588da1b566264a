/*
 * Hands a GET to the current world's WebRequestSystem, or returns a request that has already
 * failed when there is no world, so the result can be tested the same way.
 */
#include "engine/services/WebRequest.h"

#include "engine/services/WebRequestSystem.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::get(const std::string& url, const Headers& headers, double timeoutSeconds,
                                            size_t maxBodyBytes) {
    if (!World::exists()) {
        auto r = std::make_shared<WebRequest>();
        r->url = url;
        r->headers = headers;
        r->fail("no world to run web requests");
        return r;
    }
    return World::current().system<WebRequestSystem>().start(url, headers, timeoutSeconds, maxBodyBytes);
}

void WebRequest::fail(const std::string& why) {
    isDone = true;
    succeeded = false;
    // Status 0 makes isNetworkError true.
    status = 0;
    body.clear();
    error = why;
}

}  // namespace engine
