#pragma once
// Puts the save document on disk away from the frame. The store hands over the document's text
// once per frame at most; a writer writes it with SaveFile's atomic replacement (the file and its
// folder flushed) and reports whether the last write failed. A background writer keeps only the
// newest text that is still waiting (an older one would be replaced at once anyway); wait() returns
// once everything handed over is written, so a quit or a kill-safe point loses nothing. A build
// without threads uses the synchronous writer, or a writer of its own storage behind this interface.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace game {

struct SaveJob {
    std::string path;
    std::string text;
    // The file there is damaged: rename it aside (kept for the player) before writing.
    bool setDamagedAside = false;
    int64_t utcMilliseconds = 0;  // the stamp of the kept file's name
};

class SaveWriter {
public:
    virtual ~SaveWriter() = default;
    virtual void hand(SaveJob job) = 0;
    virtual void wait() = 0;

    // Whether the last write that finished failed (its reason went to the log).
    bool lastWriteFailed() const { return lastFailed_.load(); }
    int writesDone() const { return writesDone_.load(); }
    // For trials of a kill at each save point: after `count` writes nothing more reaches the disk,
    // as if the process had been killed there (negative: no limit).
    void stopAfter(int count) { stopAfter_.store(count); }

    // A background writer where threads exist, else the synchronous one.
    static std::unique_ptr<SaveWriter> makeDefault();

protected:
    // Writes one job; only ever on one thread at a time.
    void perform(const SaveJob& job);

private:
    std::atomic<bool> lastFailed_{false};
    std::atomic<int> writesDone_{0};
    std::atomic<int> stopAfter_{-1};
    bool asidePending_ = false;  // a damaged file could not be renamed yet: it must be before a write
};

// Writes in hand(), on the caller's thread.
class SyncSaveWriter : public SaveWriter {
public:
    void hand(SaveJob job) override { perform(job); }
    void wait() override {}
};

// Writes on a thread of its own.
class ThreadSaveWriter : public SaveWriter {
public:
    ThreadSaveWriter();
    ~ThreadSaveWriter() override;  // writes what is waiting, then stops
    void hand(SaveJob job) override;
    void wait() override;

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<SaveJob> next_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace game
