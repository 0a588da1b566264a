/*
 * Appends SDK reports to a JSON-lines file and reads them back. write merges the caller's fields
 * into one object and adds it as a line; readAll parses the same file line by line.
 */
#include "engine/services/SdkLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"

namespace engine {
std::string SdkLog::path() { return App::persistentDataPath() + "/analytics.jsonl"; }

bool SdkLog::write(const std::string& sdk, const std::string& call, const Json& fields) {
    Json line = Json::object();
    line["sdk"] = sdk;
    line["call"] = call;
    // A field named sdk or call replaces the value set above; a non-object adds nothing.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::string text = json::write(line) + "\n";

    const std::string file = path();
    FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) {
        Log::error("[SdkLog] Cannot open " + file + ": " + std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose flushes the buffer, so a full disk may show only here; it runs even after a short
    // write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        Log::error("[SdkLog] Cannot write " + file);
        return false;
    }
    return true;
}

std::vector<Json> SdkLog::readAll() {
    std::vector<Json> out;
    std::ifstream in(path());
    std::string lineText;
    while (std::getline(in, lineText)) {
        Json j;
        if (json::parse(lineText, j)) out.push_back(std::move(j));
    }
    return out;
}

}  // namespace engine
