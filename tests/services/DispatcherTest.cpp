/*
 * Checks two queues that carry work from other threads to the main thread. Tests queue lambdas and
 * then step frames by hand, so queued work runs only when a test calls frames. The queues differ
 * in how they drain: DispatcherHelper runs the batch it has and leaves work queued meanwhile for
 * the next frame, while InvokeOnMainThread goes on until its queue is empty. Both log an action
 * that throws, drop it and carry on with the ones behind it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/foundation/DispatcherHelper.h"
#include "game/foundation/InvokeOnMainThread.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using game::DispatcherHelper;
using game::InvokeOnMainThread;

namespace {

// The TestWorld base is built first, so both dispatchers are created in a live world and are ready
// before the first frame.
struct DispatchWorld : TestWorld {
    DispatchWorld() {
        DispatcherHelper::CreateInstance();
        InvokeOnMainThread::CreateInstance();
    }
};

}  // namespace

TEST(DispatcherHelper, WorkFromOtherThreadsRunsOnTheMainThreadNextFrameInLockOrder) {
    DispatchWorld w;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> ran;
    std::vector<bool> onMain;
    // Joined one after the other, so their locks are taken in this order.
    std::thread a([&] { DispatcherHelper::RunOnMainThread([&] { ran.push_back("a"); onMain.push_back(std::this_thread::get_id() == mainThread); }); });
    a.join();
    std::thread b([&] { DispatcherHelper::RunOnMainThread([&] { ran.push_back("b"); onMain.push_back(std::this_thread::get_id() == mainThread); }); });
    b.join();
    // Both producers have ended, yet nothing has run: queuing only stores the action. The thread
    // that steps the frame executes it, which is the one kept in mainThread.
    EXPECT_TRUE(ran.empty());
    w.frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

TEST(DispatcherHelper, ManyProducersLoseNothingAndKeepEachProducersOrder) {
    DispatchWorld w;
    constexpr int kThreads = 8, kEach = 500;
    // One list per producer. The pushes sit inside queued actions, so only the main thread touches
    // these lists and they need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> done{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            // t and i are captured by value because the action runs later, when the loop has moved
            // on or the producer has ended.
            for (int i = 0; i < kEach; ++i) DispatcherHelper::RunOnMainThread([&, t, i] { seen[t].push_back(i); });
            ++done;
        });
    // Drain while they are still queuing.
    while (done < kThreads) w.frames(1);
    for (auto& p : producers) p.join();
    // A producer may queue its last actions after the loop's final drain and then raise done, so
    // one more frame after the joins collects what is left of the 8 * 500 = 4000 actions.
    w.frames(1);
    for (int t = 0; t < kThreads; ++t) {
        // Stops the test on a wrong size, since the loop below indexes up to kEach - 1.
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST(DispatcherHelper, WorkQueuedByQueuedWorkWaitsForTheNextFrame) {
    DispatchWorld w;
    std::vector<std::string> ran;
    DispatcherHelper::RunOnMainThread([&] {
        ran.push_back("outer");
        DispatcherHelper::RunOnMainThread([&] { ran.push_back("inner"); });
    });
    // This frame's batch holds only the outer action. The inner one is added while the batch runs,
    // so an action that requeues itself cannot hold up a frame.
    w.frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"outer"});
    w.frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST(DispatcherHelper, AFailingActionIsReportedAndTheRestOfTheBatchRuns) {
    DispatchWorld w;
    LogCapture log;
    int after = 0;
    DispatcherHelper::RunOnMainThread([] { throw std::runtime_error("broken"); });
    DispatcherHelper::RunOnMainThread([&] { ++after; });
    w.frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.has("[DispatcherHelper] A queued action failed: broken"));
    // A further frame shows that the batch was used up: had it been kept after the exception,
    // after would reach 2.
    w.frames(1);
    EXPECT_EQ(after, 1);
}

TEST(DispatcherHelper, TheDispatcherIsMadeOnceAndKeptAcrossSceneLoads) {
    DispatchWorld w;
    DispatcherHelper* d = DispatcherHelper::instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(DispatcherHelper::CreateInstance(), d);
    EXPECT_EQ(d->gameObject()->name, "DispatcherHelper");
    // The dispatcher must not belong to the scene being unloaded: its pointer stays the same and
    // it still drains work once another scene has been made.
    w.world.scenes.unloadScene(*w.world.scenes.find("Test"));
    w.world.scenes.createScene("Next");
    EXPECT_EQ(DispatcherHelper::instance(), d);
    int ran = 0;
    DispatcherHelper::RunOnMainThread([&] { ++ran; });
    w.frames(1);
    EXPECT_EQ(ran, 1);
}

TEST(DispatcherHelper, RunAsyncRunsOnAWorkerThread) {
    // The mutex guards the results that the workers write. This thread gives it up only inside
    // wait_for, which is when a worker can store its result.
    std::mutex m;
    std::condition_variable cv;
    bool ran = false;
    std::thread::id where;
    DispatcherHelper::RunAsync([&] {
        std::lock_guard<std::mutex> g(m);
        where = std::this_thread::get_id();
        ran = true;
        cv.notify_one();
    });
    std::unique_lock<std::mutex> lock(m);
    // The predicate is tested before waiting, so a worker that finished and notified earlier is
    // not missed.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return ran; }));
    EXPECT_NE(where, std::this_thread::get_id());

    bool stateRan = false;
    DispatcherHelper::RunAsync<std::string>(
        [&](std::string s) {
            std::lock_guard<std::mutex> g(m);
            stateRan = s == "state";
            cv.notify_one();
        },
        "state");
    // The lock is still held from the first wait, so the second worker blocks until this wait
    // releases it. A wrong argument leaves stateRan false and ends in the timeout.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return stateRan; }));
}

TEST(InvokeOnMainThread, QueuedActionsRunInOrderWithTheirArguments) {
    DispatchWorld w;
    InvokeOnMainThread* d = InvokeOnMainThread::instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(InvokeOnMainThread::CreateInstance(), d);
    EXPECT_EQ(d->gameObject()->name, "InvokeOnMainThread");

    std::vector<int> got;
    std::thread producer([&] {
        // The argument travels beside the action as a std::any. The cast must name the exact type
        // passed, here int, or it throws std::bad_any_cast.
        for (int i = 0; i < 3; ++i) InvokeOnMainThread::Action([&](std::any a) { got.push_back(std::any_cast<int>(a)); }, i);
    });
    producer.join();
    EXPECT_TRUE(got.empty());
    w.frames(1);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
}

TEST(InvokeOnMainThread, WorkQueuedWhileDrainingRunsInTheSameDrain) {
    DispatchWorld w;
    std::vector<std::string> ran;
    InvokeOnMainThread::Action([&](std::any) {
        ran.push_back("outer");
        InvokeOnMainThread::Action([&](std::any) { ran.push_back("inner"); });
    });
    // One frame is enough for both, because the drain sees the inner action before it finds the
    // queue empty.
    w.frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST(InvokeOnMainThread, AFailingActionIsDroppedNotRepeated) {
    DispatchWorld w;
    LogCapture log;
    int failures = 0, after = 0;
    InvokeOnMainThread::Action([&](std::any) {
        ++failures;
        throw std::runtime_error("bad");
    });
    InvokeOnMainThread::Action([&](std::any) { ++after; });
    // The second frame would run the failing action again, giving failures == 2, if it stayed in
    // the queue after throwing.
    w.frames(2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.has("[InvokeOnMainThread] A queued action failed: bad"));
}

TEST(InvokeOnMainThread, WorkQueuedBeforeTheDispatcherExistsWaitsForIt) {
    TestWorld w;
    int ran = 0;
    // Action works without an instance: the entry waits in the queue, and frames pass it by until
    // an instance exists to drain it.
    InvokeOnMainThread::Action([&](std::any) { ++ran; });
    w.frames(1);
    EXPECT_EQ(ran, 0);
    InvokeOnMainThread::CreateInstance();
    w.frames(1);
    EXPECT_EQ(ran, 1);
}
