#include "engine/services/WebRequestRules.h"

#include <cctype>

#include "engine/services/WebRequestSystem.h"

namespace engine {
namespace requestrules {

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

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

}  // namespace engine
