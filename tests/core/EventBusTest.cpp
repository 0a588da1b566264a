/*
 * Pins down how the event bus delivers a raise: in subscription order, synchronously, with one
 * payload object shared by the listeners. A listener is identified by its owner together with a
 * handler or a text key, which is what lets a rebuilt listener unsubscribe an earlier one. The
 * tests subscribe recorders or lambdas that append to a common call list, raise an event and
 * compare the list. The bus is found through static calls, so a world holding an EventManager has
 * to exist first; the remaining cases cover its absence and replacement.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using game::EventListener;
using game::EventManager;
using game::EventParam;

namespace {

// Has to match the logged message letter for letter. If the two drift apart, the check that a
// reloaded scene does not log it would pass without testing anything.
const char* kMissingBus = "There needs to be one active EventManger script on a GameObject in your scene.";

// A listener owner that records who was called with which payload.
struct Recorder {
    // Shared between recorders, so the order of calls across different owners can be compared as
    // one list.
    std::vector<std::string>* calls;
    std::string name;
    // Addresses only. A payload passed as a temporary is gone after the raise, so compare these
    // pointers but do not read through them.
    std::vector<EventParam*> seen;
    void handle(EventParam& p) {
        calls->push_back(name);
        seen.push_back(&p);
    }
    // A second handler on the same owner, marked in the list so that removing one handler can be
    // told from removing the other.
    void other(EventParam&) { calls->push_back(name + ".other"); }
};

// The bus is added in the constructor, so a test body can subscribe right after declaring the
// world.
struct BusWorld : TestWorld {
    BusWorld() { make("EventManager")->addComponent<EventManager>(); }
};

}  // namespace

TEST(EventBus, CallsListenersInSubscriptionOrderWithTheSamePayload) {
    BusWorld w;
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
    const char* name = game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED;
    EventManager::StartListening(name, &a, &Recorder::handle);
    EventManager::StartListening(name, &b, &Recorder::handle);
    EventManager::StartListening(name, &c, &Recorder::handle);
    int secondSaw = -1;
    // These two use owners that already listen, but under their own text keys, so they are
    // separate subscriptions.
    EventManager::StartListening(name, EventListener(&a, "write", [](EventParam& p) { p.paramInt = 7; }));
    EventManager::StartListening(name, EventListener(&b, "read", [&](EventParam& p) { secondSaw = p.paramInt; }));

    // A named variable rather than a temporary, because its address is compared after the raise.
    EventParam param;
    EventManager::TriggerEvent(name, param);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(a.seen[0], &param);
    EXPECT_EQ(b.seen[0], &param);
    EXPECT_EQ(c.seen[0], &param);
    EXPECT_EQ(secondSaw, 7);  // written by an earlier listener of the same raise
}

// Duplicates are kept as separate entries. Three subscriptions give a, a, a.other; one removal
// leaves a, a.other; two further removals take the last a and then find nothing, leaving a.other.
TEST(EventBus, SameOwnerAndHandlerTwiceIsCalledTwiceAndRemovedOneAtATime) {
    BusWorld w;
    std::vector<std::string> calls;
    Recorder a{&calls, "a"};
    EventManager::StartListening("E", &a, &Recorder::handle);
    EventManager::StartListening("E", &a, &Recorder::handle);
    EventManager::StartListening("E", &a, &Recorder::other);
    EventManager::TriggerEvent("E", EventParam());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "a.other"}));

    calls.clear();
    EventManager::StopListening("E", &a, &Recorder::handle);  // a rebuilt listener matches
    EventManager::TriggerEvent("E", EventParam());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a.other"}));

    calls.clear();
    EventManager::StopListening("E", &a, &Recorder::handle);
    EventManager::StopListening("E", &a, &Recorder::handle);  // nothing left to remove
    EventManager::TriggerEvent("E", EventParam());
    EXPECT_EQ(calls, (std::vector<std::string>{"a.other"}));
}

// A raise works on the listeners present when it began. The first raise still reaches "other",
// although "self" has just removed it, and does not reach "late"; the second finds "late" alone.
TEST(EventBus, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    BusWorld w;
    std::vector<std::string> calls;
    Recorder late{&calls, "late"};
    Recorder other{&calls, "other"};
    // The handler needs its own address as owner to unsubscribe itself, hence a local struct
    // instead of a lambda.
    struct Self {
        std::vector<std::string>* calls;
        Recorder* other;
        Recorder* late;
        void handle(EventParam&) {
            calls->push_back("self");
            // Removing itself also keeps the second raise from adding "late" again.
            EventManager::StopListening("E", this, &Self::handle);         // itself
            EventManager::StopListening("E", other, &Recorder::handle);    // a later listener
            EventManager::StartListening("E", late, &Recorder::handle);    // a new one
        }
    } self{&calls, &other, &late};
    EventManager::StartListening("E", &self, &Self::handle);
    EventManager::StartListening("E", &other, &Recorder::handle);

    EventManager::TriggerEvent("E", EventParam());
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));
    calls.clear();
    EventManager::TriggerEvent("E", EventParam());
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(EventBus, ARaiseInsideAListenerIsDispatchedCompletelyFirst) {
    BusWorld w;
    std::vector<std::string> calls;
    // Serves only as an address that identifies the owner; the keys "1", "2" and "i" tell its
    // listeners apart.
    int owner = 0;
    EventManager::StartListening("Outer", EventListener(&owner, "1", [&](EventParam&) {
        calls.push_back("outer1");
        EventManager::TriggerEvent("Inner", EventParam());
    }));
    EventManager::StartListening("Outer", EventListener(&owner, "2", [&](EventParam&) { calls.push_back("outer2"); }));
    EventManager::StartListening("Inner", EventListener(&owner, "i", [&](EventParam&) { calls.push_back("inner"); }));
    EventManager::TriggerEvent("Outer", EventParam());
    EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "inner", "outer2"}));
}

// The bus does not catch exceptions: the throw leaves TriggerEvent, and listeners further down the
// list are not called for that raise.
TEST(EventBus, AFailingListenerEndsTheRaiseAndReachesTheRaiser) {
    BusWorld w;
    int owner = 0, after = 0;
    EventManager::StartListening("E", EventListener(&owner, "boom", [](EventParam&) { throw std::runtime_error("boom"); }));
    EventManager::StartListening("E", EventListener(&owner, "after", [&](EventParam&) { ++after; }));
    EXPECT_THROW(EventManager::TriggerEvent("E", EventParam()), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(EventBus, NamesAreExactAndUnknownNamesOrListenersChangeNothingQuietly) {
    BusWorld w;
    LogCapture log;
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, stranger{&calls, "stranger"};
    EventManager::StartListening("LEVEL_STARTED", &a, &Recorder::handle);
    EventManager::StopListening("NEVER_USED", &a, &Recorder::handle);
    EventManager::StopListening("LEVEL_STARTED", &stranger, &Recorder::handle);
    // Differs from the subscribed name in case only, and must not reach the listener.
    EventManager::TriggerEvent("level_started", EventParam());
    EventManager::TriggerEvent("NOBODY", EventParam());
    EXPECT_TRUE(calls.empty());
    EventManager::TriggerEvent("LEVEL_STARTED", EventParam());
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(log.lines.empty());
    // An emptied entry stays in the map.
    EventManager::StopListening("LEVEL_STARTED", &a, &Recorder::handle);
    // Checked first and with ASSERT, because operator[] on the next line would itself create a
    // missing entry and make the emptiness check pass.
    ASSERT_EQ(EventManager::instance()->eventDictionary.count("LEVEL_STARTED"), 1u);
    EXPECT_TRUE(EventManager::instance()->eventDictionary["LEVEL_STARTED"].empty());
}

// One StartListening and two TriggerEvent calls give the three logged errors; the StopListening
// call adds none.
TEST(EventBus, WithoutABusEachOperationLogsTheErrorAndStopListeningStaysQuiet) {
    TestWorld w;  // no EventManager
    LogCapture log;
    int owner = 0, called = 0;
    EventManager::StartListening("E", EventListener(&owner, "x", [&](EventParam&) { ++called; }));
    EventManager::TriggerEvent("E", EventParam());
    EventManager::TriggerEvent("E", EventParam());
    EventManager::StopListening("E", EventListener(&owner, "x", {}));
    EXPECT_EQ(log.count(kMissingBus), 3);
    EXPECT_EQ(called, 0);
}

TEST(EventBus, ADestroyedOwnerIsSkippedAndAReloadedSceneStartsEmpty) {
    // Kept outside both worlds, so it can still be read after the listener and its scene are gone.
    std::vector<std::string> calls;
    struct Listener : engine::Component {
        std::vector<std::string>* calls = nullptr;
        void handle(EventParam&) { calls->push_back(gameObject()->name); }
    };
    {
        BusWorld w;
        auto* l = w.make("Gone")->addComponent<Listener>();
        l->calls = &calls;
        EventManager::StartListening("E", l, &Listener::handle);
        // From here l dangles. The raise below must notice that the owner is gone instead of
        // calling into it.
        w.world.destroyImmediate(l->gameObject());  // never unsubscribed
        EventManager::TriggerEvent("E", EventParam());
        EXPECT_TRUE(calls.empty());
    }
    {
        // The next scene's bus knows none of the old subscriptions.
        BusWorld w;
        LogCapture log;
        EventManager::TriggerEvent("E", EventParam());
        EXPECT_TRUE(calls.empty());
        // Shows that the silence comes from a bus without subscriptions and not from a missing
        // bus.
        EXPECT_FALSE(log.has(kMissingBus));
    }
}

TEST(EventBus, FullConstructorDefaultsTheTextToEmptyAndTheShortFormsToNone) {
    EventParam empty;
    EXPECT_FALSE(empty.paramStr.has_value());
    EXPECT_EQ(empty.paramInt, 0);
    EXPECT_FALSE(empty.paramDictionary.has_value());
    // The text argument is left out here, which yields a present but empty string, unlike the
    // default constructor, which leaves paramStr without a value.
    EventParam full(nullptr, nullptr, 5);
    ASSERT_TRUE(full.paramStr.has_value());
    EXPECT_EQ(*full.paramStr, "");
    EXPECT_EQ(full.paramInt, 5);
    EventParam dict(EventParam::Dictionary{{"DAMAGE", 2.5f}});
    ASSERT_TRUE(dict.paramDictionary.has_value());
    // any_cast demands the exact stored type, so the dictionary value is written as the float
    // 2.5f; a double would make this throw.
    EXPECT_EQ(std::any_cast<float>(dict.paramDictionary->at("DAMAGE")), 2.5f);
    EXPECT_FALSE(dict.paramStr.has_value());
}
