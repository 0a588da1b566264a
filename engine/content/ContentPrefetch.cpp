/*
 * Parses the files a document names on up to four worker threads and passes each result, or its
 * exception, through a promise and its future. The constructor lists the files, files one future
 * under each path and starts the workers, which draw indices from a shared counter until the list
 * runs out. The static take and ready find the current prefetch through g_innermost, so a newer
 * prefetch hides an older one until it is destroyed. Prefetches must therefore end in reverse
 * order of creation.
 */
#include "engine/content/ContentPrefetch.h"

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cctype>
#include <memory>
#include <set>

#include "engine/content/ContentLoader.h"
#include "engine/platform/Threads.h"

namespace engine {
namespace {

ContentPrefetch* g_innermost = nullptr;

// Workers walk this list without a lock, so it has to be complete before a prefetch starts.
std::vector<ContentPrefetch::Warmer>& warmers() {
    static std::vector<ContentPrefetch::Warmer> w;
    return w;
}

// Plain relative names only (letters, digits, '_', '-', '/'), as every template of the content
// folder is named: anything else is left to the loader, which reads it (or refuses it) itself.
bool plainName(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find("..") != std::string::npos || p.find("//") != std::string::npos) return false;
    return std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '/'; });
}

void collect(const Json& j, std::set<std::string>& seen, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (const char* key : {"instance", "template"})
            if (auto it = j.find(key); it != j.end() && it->is_string()) {
                const std::string& p = it->get_ref<const std::string&>();
                // Keeps the order of first mention and drops repeats: "a", "b", "a" gives
                // "a.json", "b.json".
                if (plainName(p) && seen.insert(p).second) out.push_back(p + ".json");
            }
        for (const auto& item : j) collect(item, seen, out);
    } else if (j.is_array()) {
        for (const auto& item : j) collect(item, seen, out);
    }
}

}  // namespace

std::vector<std::string> ContentPrefetch::namedFiles(const Json& document) {
    std::set<std::string> seen;
    std::vector<std::string> out;
    collect(document, seen, out);
    return out;
}

ContentPrefetch::ContentPrefetch(const Json& document) : files_(namedFiles(document)), outer_(g_innermost) {
    g_innermost = this;
    if (files_.size() < 2 || !Threads::available) {
        files_.clear();  // nothing to overlap, or no worker to overlap it with: read on demand
        return;
    }
    results_.resize(files_.size());
    // Both containers reach their final size before a worker starts, so each worker can fill its
    // own slot without a lock.
    for (size_t i = 0; i < files_.size(); ++i) pending_.emplace(files_[i], results_[i].get_future());
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // hardware_concurrency may answer 0, hence the floor of 1 above. Six files on two cores get 2
    // workers, three files on eight cores get 3.
    const size_t count = std::min<size_t>({4, cores, files_.size()});
    // Shared ownership keeps the counter alive after the constructor returns, while workers still
    // draw from it.
    auto next = std::make_shared<std::atomic<size_t>>(0);
    for (size_t w = 0; w < count; ++w)
        workers_.emplace_back([this, next] {
            for (size_t i; (i = next->fetch_add(1)) < files_.size();) {
                try {
                    Json doc = ContentLoader::parseFile(files_[i]);
                    for (Warmer warm : warmers()) warm(doc);
                    results_[i].set_value(std::move(doc));
                } catch (...) {
                    results_[i].set_exception(std::current_exception());
                }
            }
        });
}

ContentPrefetch::~ContentPrefetch() {
    // Workers use files_ and results_, so they must finish before those members go.
    for (auto& w : workers_) w.join();
    g_innermost = outer_;
}

void ContentPrefetch::addWarmer(Warmer warmer) { warmers().push_back(warmer); }

bool ContentPrefetch::ready(const std::string& relativePath) {
    ContentPrefetch* p = g_innermost;
    if (!p) return true;
    auto it = p->pending_.find(relativePath);
    return it == p->pending_.end() || it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool ContentPrefetch::take(const std::string& relativePath, Json& out) {
    ContentPrefetch* p = g_innermost;
    if (!p) return false;
    auto it = p->pending_.find(relativePath);
    if (it == p->pending_.end()) return false;
    // Taken out of the map before get, which may throw: a second request for the path finds
    // nothing and answers false.
    std::future<Json> f = std::move(it->second);
    p->pending_.erase(it);
    out = f.get();
    return true;
}

}  // namespace engine
