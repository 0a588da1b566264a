/*
 * Decides what may be sent before a transport does any work. prepare() makes the request object,
 * clamps its limits, runs the URL through parseUrl() and then checks the headers; the first
 * problem found leaves the request already failed. allowedUrl(), isHttps() and isLoopbackHttp()
 * ask the same parser, so they cannot disagree with prepare() about which URLs are accepted.
 */
#include "engine/services/WebRequestRules.h"

#include <cctype>

#include "engine/platform/Log.h"
#include "engine/services/WebRequestSystem.h"

namespace engine {
namespace requestrules {

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Stops at the first bad header and leaves badName alone when all pass. A line break could start a
// further header line; a colon is refused in names only, since values may hold one.
bool headersValid(const WebRequest::Headers& headers, std::string& badName) {
    for (auto& [name, value] : headers)
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos) {
            badName = name;
            return false;
        }
    return true;
}

}  // namespace requestrules

using requestrules::hasLineBreak;
using requestrules::lower;

#ifdef __EMSCRIPTEN__
// The browser build has no libcurl: the same rules on a parser of our own, which refuses whatever it
// cannot read plainly (user information, a bracketed or unusual host), so the host checked is the
// host fetch connects to. The desktop's parser, libcurl's, is with the transfers.
bool WebRequestSystem::parseUrl(const std::string& url, UrlParts& parts, std::string& why) {
    parts = UrlParts{};
    const std::string head = lower(url.substr(0, 8));
    const size_t hostAt = head.rfind("http://", 0) == 0 ? 7 : head.rfind("https://", 0) == 0 ? 8 : 0;
    if (hostAt == 0 || url.size() <= hostAt || url[hostAt] == '/' || hasLineBreak(url) ||
        url.find_first_of(" \t\\") != std::string::npos) {
        why = "only http and https addresses with a host are allowed";
        return false;
    }
    const size_t authorityEnd = url.find_first_of("/?#", hostAt);
    const std::string authority = url.substr(hostAt, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - hostAt);
    if (authority.find('@') != std::string::npos) {
        why = "holds a user name or password, which is never sent";
        return false;
    }
    const size_t colon = authority.find(':');
    parts.scheme = hostAt == 8 ? "https" : "http";
    parts.host = lower(authority.substr(0, colon));
    if (colon != std::string::npos) {
        parts.port = authority.substr(colon + 1);
        // One to five digits: a colon with nothing after it is refused, while no colon at all
        // leaves the port empty.
        if (parts.port.empty() || parts.port.size() > 5 || parts.port.find_first_not_of("0123456789") != std::string::npos) {
            why = "has a port that is not a number";
            return false;
        }
    }
    if (parts.host.empty() || parts.host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") != std::string::npos) {
        why = "has a host that is not a plain name or address";
        return false;
    }
    return true;
}
#endif

// On either parser.
bool WebRequestSystem::allowedUrl(const std::string& url) {
    UrlParts parts;
    std::string why;
    return parseUrl(url, parts, why);
}

bool WebRequestSystem::isHttps(const std::string& url) {
    UrlParts parts;
    std::string why;
    return parseUrl(url, parts, why) && parts.scheme == "https";
}

bool WebRequestSystem::isLoopbackHttp(const std::string& url) {
    UrlParts parts;
    std::string why;
    return parseUrl(url, parts, why) && parts.scheme == "http" && parts.host == "127.0.0.1";
}

std::string WebRequestSystem::loggable(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

std::shared_ptr<WebRequest> WebRequestSystem::prepare(const std::string& url, const WebRequest::Headers& headers,
                                                      double timeoutSeconds, size_t maxBodyBytes) {
    auto r = std::make_shared<WebRequest>();
    r->url = url;
    r->headers = headers;
    r->timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : WebRequest::kDefaultTimeoutSeconds;
    // 0 and 20 MiB both become 16 MiB; 1024 stays 1024.
    r->maxBodyBytes = maxBodyBytes > 0 && maxBodyBytes < kMaxBodyBytes ? maxBodyBytes : kMaxBodyBytes;
    std::string why;
    UrlParts parts;
    if (std::string problem; !parseUrl(url, parts, problem))
        why = "Refusing URL (only http and https are allowed; this one " + problem + "): " + loggable(url);
    else if (std::string bad; !requestrules::headersValid(headers, bad))
        why = "Refusing request with an invalid header: " + bad;
    if (!why.empty()) {
        Log::warning("[WebRequest] " + why);
        // Marks the request done, which is how start() knows to hand it back without sending.
        r->fail(why);
    }
    return r;
}

}  // namespace engine
