#pragma once
// Reads and parses, on a few worker threads, the template files a scene document names
// ({"instance": path} and {"template": path}), while the main thread builds the scene. Building
// still asks for each file in its own order through ContentLoader::readFile, which takes the
// document parsed ahead (or its error, thrown at that same moment) instead of parsing it again;
// what a scene builds, and which error it reports first, stay as they were.
//
//   ContentPrefetch ahead(sceneDocument);   // starts the workers
//   ...build the scene...                   // readFile takes what they parsed
//   // the destructor waits for the workers and drops what no one asked for
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Json.h"

namespace engine {

class ContentPrefetch {
public:
    explicit ContentPrefetch(const Json& document);
    ~ContentPrefetch();
    ContentPrefetch(const ContentPrefetch&) = delete;
    ContentPrefetch& operator=(const ContentPrefetch&) = delete;

    // The document of `relativePath` parsed ahead by the innermost prefetch under way, handed out
    // once; false when none has it. Rethrows the file's ContentError.
    static bool take(const std::string& relativePath, Json& out);
    // Whether take(relativePath) would answer without waiting for a worker (parsed already, or
    // not asked of any prefetch under way).
    static bool ready(const std::string& relativePath);

    // Paths (relative to the content folder, with ".json") of the files `document` names.
    static std::vector<std::string> namedFiles(const Json& document);

    // Work a worker does on each document it has parsed, before the document counts as ready
    // (the pictures it names decoded, say); called on the workers, so it must be thread-safe and
    // must not throw. Registered once, at start-up.
    using Warmer = void (*)(const Json& document);
    static void addWarmer(Warmer warmer);

private:
    std::vector<std::string> files_;
    std::vector<std::promise<Json>> results_;
    std::map<std::string, std::future<Json>> pending_;
    std::vector<std::thread> workers_;
    ContentPrefetch* outer_ = nullptr;
};

}  // namespace engine
