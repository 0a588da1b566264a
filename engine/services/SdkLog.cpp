/*
 * Turns each reported SDK call into one JSON object on its own line at the end of analytics.jsonl,
 * and reads those lines back. write() builds the whole text first, then opens, appends and closes,
 * and logs the reason when one of these steps fails. readAll() goes the other way, with one parse
 * per line.
 */
#include "engine/services/SdkLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <unistd.h>

#include "engine/platform/App.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"

namespace engine {
std::string SdkLog::path() { return App::persistentDataPath() + "/analytics.jsonl"; }

bool SdkLog::write(const std::string& sdk, const std::string& call, const Json& fields) {
    Json line = Json::object();
    line["sdk"] = sdk;
    line["call"] = call;
    // A null or other non-object adds nothing. A field named sdk or call would replace the value
    // set above.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::string text = json::write(line) + "\n";

    const std::string file = path();
    std::string problem;
    const int fd = FileRead::openForAppend(file, problem);
    if (fd < 0) {
        Log::error("[SdkLog] Cannot open " + file + (problem.rfind("cannot open", 0) == 0 ? problem.substr(11 + file.size()) : ": " + problem));
        return false;
    }
    // The line goes in whole or not at all, so a full disk never leaves half a line to glue the
    // next one onto.
    bool ok = FileRead::appendWhole(fd, text, problem);
    // Closing can report a late write error, so it counts as a failure too; an earlier problem
    // keeps its own text.
    if (::close(fd) != 0 && ok) {
        ok = false;
        problem = std::strerror(errno);
    }
    if (!ok) {
        Log::error("[SdkLog] Cannot write " + file + ": " + problem);
        return false;
    }
    return true;
}

std::vector<Json> SdkLog::readAll() {
    std::vector<Json> out;
    std::string text, problem;
    FileRead::read(path(), FileRead::kInputFileBytes, text, problem);
    std::istringstream in(text);
    std::string lineText;
    while (std::getline(in, lineText)) {
        Json j;
        if (json::parse(lineText, j)) out.push_back(std::move(j));
    }
    return out;
}

}  // namespace engine
