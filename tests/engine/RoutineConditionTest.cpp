/*
 * Checks which closures a routine may wait on, and that a named closure keeps its captures alive
 * for the whole wait. One test asserts on closure types at compile time; the other starts routines
 * on a component, flips a shared int and reads its use count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/TestWorld.h"

using namespace engine;

namespace {
struct Waiter : Component {
    long countWhileRunning = 0;
    bool done = false;
    Routine named(std::shared_ptr<int> p) {
        // A named local lives in the coroutine frame, so it outlasts the suspension.
        auto ready = [p] { return *p == 1; };
        co_await WaitUntil(ready);
        countWhileRunning = p.use_count();
        done = true;
    }
    Routine whileNamed(std::shared_ptr<int> p) {
        std::function<bool()> busy = [p] { return *p == 0; };
        co_await WaitWhile(busy);
        done = true;
    }
};
}  // namespace

// Closures with owning captures inside co_await are destroyed twice by GCC 12; they must not compile.
TEST(RoutineCondition, OwningCapturesInlineAreRefusedAtCompileTime) {
    auto p = std::make_shared<int>(0);
    int* raw = p.get();
    auto owning = [p] { return *p == 1; };
    auto borrowing = [raw] { return *raw == 1; };
    static_assert(!detail::safeCondition<decltype(owning)>);
    // A named closure is passed as an lvalue, hence the reference type: the same closure is
    // accepted this way.
    static_assert(detail::safeCondition<decltype(owning)&>);
    static_assert(detail::safeCondition<decltype(borrowing)>);
    static_assert(detail::safeCondition<bool (*)()>);
    EXPECT_FALSE(owning());
    EXPECT_FALSE(borrowing());
}

TEST(RoutineCondition, NamedConditionsKeepTheirCapturesAlive) {
    TestWorld t;
    auto* w = t.make("W")->addComponent<Waiter>();
    auto p = std::make_shared<int>(0);
    w->startRoutine(w->named(p));
    t.frames(2);
    *p = 1;
    t.frames(2);
    ASSERT_TRUE(w->done);
    EXPECT_GE(w->countWhileRunning, 2);  // ours and the routine's parameter at least
    t.world.destroy(w->gameObject());
    t.frames(1);
    // Only the test's own pointer may remain; a leaked coroutine frame would keep the count above
    // 1.
    EXPECT_EQ(p.use_count(), 1);

    auto* v = t.make("V")->addComponent<Waiter>();
    auto q = std::make_shared<int>(0);
    v->startRoutine(v->whileNamed(q));
    t.frames(2);
    EXPECT_FALSE(v->done);
    *q = 1;
    t.frames(2);
    EXPECT_TRUE(v->done);
}
