#pragma once
// Base of shared render resources (meshes, textures, materials, sprites). Each has a stable id for
// its whole life and a version that grows whenever its contents change, so a GPU backend can keep
// one buffer per id and upload it again only when the version moves on.
#include <atomic>
#include <cstdint>

namespace engine {

class Resource {
public:
    Resource() : id_(nextId()) {}
    // A copy is a different resource: it gets its own id and starts at version 1.
    Resource(const Resource&) : id_(nextId()) {}
    Resource& operator=(const Resource&) {
        markChanged();
        return *this;
    }
    virtual ~Resource() = default;

    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    // Call after changing the contents.
    void markChanged() { ++version_; }

private:
    static uint64_t nextId() {
        static std::atomic<uint64_t> next{1};  // content may be loaded off the main thread
        return next++;
    }
    uint64_t id_;
    uint32_t version_ = 1;
};

}  // namespace engine
