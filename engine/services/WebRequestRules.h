#pragma once
// The checks every web request passes before it is started, shared by the desktop's libcurl
// transfers and the browser build's fetch: which URLs and header lines are accepted. The URL rules
// themselves are WebRequestSystem's static functions (allowedUrl, isHttps, isLoopbackHttp,
// loggable), defined with these.
#include <string>

#include "engine/services/WebRequest.h"

namespace engine::requestrules {

bool hasLineBreak(const std::string& s);
std::string lower(std::string s);
// False, naming it in `badName`, when a header may not be sent (empty name, a line break, a colon
// in the name).
bool headersValid(const WebRequest::Headers& headers, std::string& badName);

}  // namespace engine::requestrules
