/*
 * Takes save jobs and puts them on disk, on the caller's thread or on a worker thread. For the
 * worker, hand() fills a one-job slot and wakes run(), which empties the slot under the mutex and
 * calls perform() with the mutex released. One condition variable signals both new work and
 * finished work. The results that callers read back are atomics, so reading them takes no lock.
 */
#include "game/persistence/SaveWriter.h"

#include "engine/platform/Log.h"
#include "game/persistence/SaveFile.h"

namespace game {

std::unique_ptr<SaveWriter> SaveWriter::makeDefault() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return std::make_unique<SyncSaveWriter>();
#else
    return std::make_unique<ThreadSaveWriter>();
#endif
}

void SaveWriter::perform(const SaveJob& job) {
    const int limit = stopAfter_.load();
    // Failed writes count too, since writesDone_ grows after either result: with a limit of 2 the
    // third job is dropped here.
    if (limit >= 0 && writesDone_.load() >= limit) return;
    // asidePending_ outlives the job that set it, so a later job without the flag retries the
    // rename before it may overwrite.
    if (job.setDamagedAside || asidePending_) {
        std::string kept, reason;
        if (!SaveFile::keepAside(job.path, job.utcMilliseconds, kept, reason)) {
            asidePending_ = true;
            lastFailed_.store(true);
            engine::Log::error("[SaveManager] Cannot set damaged save file " + job.path + " aside (" + reason +
                               "); not overwriting it");
            return;
        }
        asidePending_ = false;
        engine::Log::error("[SaveManager] Damaged save file " + job.path + " kept as " + kept);
    }
    std::string reason;
    const bool ok = SaveFile::writeAtomically(job.path, job.text, reason);
    if (!ok) engine::Log::error("[SaveManager] Cannot write save file " + job.path + ": " + reason);
    lastFailed_.store(!ok);
    writesDone_.fetch_add(1);
}

ThreadSaveWriter::ThreadSaveWriter() : thread_([this] { run(); }) {}

ThreadSaveWriter::~ThreadSaveWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ThreadSaveWriter::hand(SaveJob job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A damaged file still waiting to be set aside stays so under a newer text.
        if (next_ && next_->setDamagedAside) job.setDamagedAside = true;
        next_ = std::move(job);
    }
    changed_.notify_all();
}

void ThreadSaveWriter::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !next_ && !busy_; });
}

void ThreadSaveWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return next_ || stopping_; });
        if (!next_) return;  // stopping with nothing left
        SaveJob job = std::move(*next_);
        next_.reset();
        // Set under the same lock that emptied the slot; otherwise wait() could return while the
        // job is still being written.
        busy_ = true;
        lock.unlock();
        perform(job);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace game
