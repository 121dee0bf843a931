/*
 * Checks how an event dispatcher registers, calls and drops handlers per event kind. Test bodies
 * bind small recording objects as handlers, raise a kind, and compare the shared journal of names
 * with the expected call order. A handler is added either as one-shot or as kept, and many cases
 * turn on how those two pools affect each other. The pools are shared by every dispatcher, so the
 * fixture empties them around each test. Later cases change the pools from inside a running
 * handler, throw from handlers, or nest raises to show that a raise works on its own snapshot.
 */
#include "core/EventDispatcher.h"

#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes its name into a shared journal when called; `onCall` lets a test act mid-raise.
struct Listener {
  std::string name;
  std::vector<std::string>* journal;
  std::function<void(const EventArgs&)> onCall = {};

  void Handle(const EventArgs& objs) {
    // The name goes in before onCall runs, so a handler that throws still shows in the journal,
    // and a callback can read journal.size() with its own call already counted.
    journal->push_back(name);
    if (onCall) onCall(objs);
  }
  void Other(const EventArgs&) { journal->push_back(name + ".Other"); }
  // The handler is bound to this object's address, so a Listener must stay in place and alive as
  // long as a raise could reach it.
  eventHandlerObj handler() { return eventHandlerObj::Bind<&Listener::Handle>(this); }
};

// Holds the journal and the dispatcher under test. Since the pools outlive any single dispatcher,
// a fresh events member alone would not give a test a clean start.
class EventDispatcherTest : public ::testing::Test {
 protected:
  EventDispatcherTest() {
    engine::SetLogToStderr(false);
    EventDispatcher::ResetPools();
  }
  // Listeners are locals of the test bodies and are already destroyed here, so handlers left in
  // the pools would point at dead objects; the reset removes them before another test can raise
  // them.
  ~EventDispatcherTest() override {
    EventDispatcher::ResetPools();
    engine::SetLogToStderr(true);
  }

  Listener Make(std::string name) { return Listener{std::move(name), &journal}; }
  void Raise(IEventType type, const EventArgs& objs = {}) { events.DoEvent(type, objs); }

  std::vector<std::string> journal;
  EventDispatcher events;
  engine::CapturingSink log;
};

constexpr IEventType kVideo = IEventType::ReceiveVideoInfo;
constexpr IEventType kResource = IEventType::updateResouce;

TEST_F(EventDispatcherTest, SameReceiverAndOperationRegisteredTwiceIsCalledOnce) {
  // The two Bind calls make separate handler objects, so the single call shows that duplicates are
  // found by receiver and operation.
  Listener a = Make("a");
  events.AddEvent(kResource, eventHandlerObj::Bind<&Listener::Handle>(&a), true);
  events.AddEvent(kResource, eventHandlerObj::Bind<&Listener::Handle>(&a), true);
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("a"));
}

TEST_F(EventDispatcherTest, OtherReceiverOrOtherOperationIsAnotherHandler) {
  Listener a = Make("a");
  Listener b = Make("b");
  events.AddEvent(kResource, a.handler(), true);
  events.AddEvent(kResource, eventHandlerObj::Bind<&Listener::Other>(&a), true);
  events.AddEvent(kResource, b.handler(), true);
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("a", "a.Other", "b"));
}

TEST_F(EventDispatcherTest, HandlersReceiveThePayload) {
  Listener a = Make("a");
  bool earned = false;
  // at(0) throws on an empty payload and any_cast throws on another type, so earned turns true
  // only if the bool arrived intact.
  a.onCall = [&](const EventArgs& objs) { earned = std::any_cast<bool>(objs.at(0)); };
  events.AddEvent(kVideo, a.handler(), false);
  Raise(kVideo, {true});
  EXPECT_TRUE(earned);
}

TEST_F(EventDispatcherTest, OneShotHandlersAreCalledOnceThenForgotten) {
  Listener a = Make("a");
  Listener b = Make("b");
  events.AddEvent(kVideo, a.handler(), false);
  events.AddEvent(kVideo, b.handler(), false);
  // The payload plays no part in using up a one-shot handler: this raise carries false and still
  // consumes both, so the next one finds nobody.
  Raise(kVideo, {false});
  Raise(kVideo, {true});
  EXPECT_THAT(journal, ElementsAre("a", "b"));

  events.AddEvent(kVideo, a.handler(), false);
  Raise(kVideo, {true});
  EXPECT_THAT(journal, ElementsAre("a", "b", "a"));
}

TEST_F(EventDispatcherTest, KeptHandlersStayAcrossRaisings) {
  Listener a = Make("a");
  events.AddEvent(kResource, a.handler(), true);
  Raise(kResource);
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("a", "a"));
}

// One-shot pool: once, both. Kept pool: kept, both. The raise runs the one-shot pool first, then
// the kept handlers not already run, giving once, both, kept. Because one-shot handlers were
// present, the kept ones are dropped too and the second raise adds nothing.
TEST_F(EventDispatcherTest, OneShotHandlersComeFirstAndTakeTheKeptOnesOfTheKindWithThem) {
  Listener kept = Make("kept");
  Listener once = Make("once");
  Listener both = Make("both");
  events.AddEvent(kVideo, kept.handler(), true);
  events.AddEvent(kVideo, both.handler(), true);
  events.AddEvent(kVideo, once.handler(), false);
  events.AddEvent(kVideo, both.handler(), false);
  Raise(kVideo);
  // A handler in both pools runs once, in its one-shot place.
  EXPECT_THAT(journal, ElementsAre("once", "both", "kept"));
  Raise(kVideo);
  EXPECT_THAT(journal, ElementsAre("once", "both", "kept"));
}

TEST_F(EventDispatcherTest, KindsAreIndependent) {
  Listener a = Make("a");
  Listener b = Make("b");
  events.AddEvent(kResource, a.handler(), true);
  events.AddEvent(kVideo, b.handler(), false);
  Raise(kVideo);
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("b", "a"));
}

TEST_F(EventDispatcherTest, PoolsAreSharedByEveryDispatcher) {
  Listener a = Make("a");
  EventDispatcher other;
  other.AddEvent(kResource, a.handler(), true);
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("a"));
}

TEST_F(EventDispatcherTest, HandlerAddedDuringARaiseWaitsForTheNextOne) {
  Listener late = Make("late");
  Listener a = Make("a");
  // Runs on both raises. The first registers late too late for the current snapshot; the second
  // registers it again, which changes nothing as it is already in the pool, so late appears once.
  a.onCall = [&](const EventArgs&) { events.AddEvent(kResource, late.handler(), true); };
  events.AddEvent(kResource, a.handler(), true);
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("a"));
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("a", "a", "late"));
}

TEST_F(EventDispatcherTest, HandlerRemovedDuringARaiseIsStillCalledThatTime) {
  Listener a = Make("a");
  Listener b = Make("b");
  // The first raise already holds a and b when b is removed, so b still runs; the second raise
  // starts from a pool with only a.
  a.onCall = [&](const EventArgs&) { events.RemoveEvent(kResource, b.handler()); };
  events.AddEvent(kResource, a.handler(), true);
  events.AddEvent(kResource, b.handler(), true);
  Raise(kResource);
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("a", "b", "a"));
}

TEST_F(EventDispatcherTest, OneShotHandlerRegisteredByItsOwnCallSurvivesForTheNextRaise) {
  Listener a = Make("a");
  a.onCall = [&](const EventArgs&) {
    // The size is 1 only during the first call, so the handler registers itself again once. That
    // registration must survive the clearing of the one-shot handlers being raised: the second
    // raise calls it, and the third finds nothing.
    if (journal.size() == 1) events.AddEvent(kVideo, a.handler(), false);
  };
  events.AddEvent(kVideo, a.handler(), false);
  Raise(kVideo);
  Raise(kVideo);
  Raise(kVideo);
  EXPECT_THAT(journal, ElementsAre("a", "a"));
}

TEST_F(EventDispatcherTest, RemovingOneKeptHandlerLeavesTheOthers) {
  Listener mainScreen = Make("main");
  Listener shop = Make("shop");
  events.AddEvent(kResource, mainScreen.handler(), true);
  events.AddEvent(kResource, shop.handler(), true);
  // The shop closes: it builds its handler again to remove it.
  events.RemoveEvent(kResource, eventHandlerObj::Bind<&Listener::Handle>(&shop));
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("main"));
}

TEST_F(EventDispatcherTest, RemovingAnUnregisteredHandlerChangesNothing) {
  Listener a = Make("a");
  Listener stranger = Make("stranger");
  events.AddEvent(kResource, a.handler(), true);
  // Three near misses in turn: another receiver, another operation on the same receiver, and the
  // right handler under another kind. A removal must match all three to take effect.
  events.RemoveEvent(kResource, stranger.handler());
  events.RemoveEvent(kResource, eventHandlerObj::Bind<&Listener::Other>(&a));
  events.RemoveEvent(kVideo, a.handler());
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("a"));
}

// Emptying the one-shot pool by removal has the same effect on kept handlers as emptying it by a
// raise: they go with it.
TEST_F(EventDispatcherTest, RemovingTheLastOneShotHandlerDropsTheKeptOnesOfTheKind) {
  Listener kept = Make("kept");
  Listener once = Make("once");
  events.AddEvent(kVideo, kept.handler(), true);
  events.AddEvent(kVideo, once.handler(), false);
  events.RemoveEvent(kVideo, once.handler());
  Raise(kVideo);
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(EventDispatcherTest, RemovingWithoutAHandlerDropsTheWholeKind) {
  Listener kept = Make("kept");
  Listener once = Make("once");
  Listener other = Make("other");
  events.AddEvent(kVideo, kept.handler(), true);
  events.AddEvent(kVideo, once.handler(), false);
  events.AddEvent(kResource, other.handler(), true);
  events.RemoveEvent(kVideo);
  Raise(kVideo);
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("other"));
}

// One row of the clearing table: which pools are filled, the flag passed to ClearEvent, and
// whether the kind should end up empty.
struct ClearCase {
  const char* name;
  bool oneShot;
  bool kept;
  bool isAll;
  bool cleared;
};

class ClearEventTest : public EventDispatcherTest, public ::testing::WithParamInterface<ClearCase> {};

// Without isAll, the kind is dropped only if it has one-shot handlers, and then its kept ones go
// too; kept handlers alone survive. With isAll, they are dropped as well.
TEST_P(ClearEventTest, DropsTheKindOnlyWhenAskedFor) {
  const ClearCase& c = GetParam();
  Listener kept = Make("kept");
  Listener once = Make("once");
  if (c.kept) events.AddEvent(kVideo, kept.handler(), true);
  if (c.oneShot) events.AddEvent(kVideo, once.handler(), false);
  events.ClearEvent(kVideo, c.isAll);
  Raise(kVideo);
  // Each row registers at least one handler, so an empty journal can only mean that the clearing
  // removed them.
  EXPECT_EQ(journal.empty(), c.cleared);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearEventTest,
                         ::testing::Values(ClearCase{"KeptOnlyNotAll", false, true, false, false},
                                           ClearCase{"KeptOnlyAll", false, true, true, true},
                                           ClearCase{"OneShotNotAll", true, false, false, true},
                                           ClearCase{"BothNotAll", true, true, false, true},
                                           ClearCase{"BothAll", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventDispatcherTest, FailingHandlerIsLoggedAndTheNextOneStillRuns) {
  Listener bad = Make("bad");
  Listener next = Make("next");
  bad.onCall = [](const EventArgs&) { throw std::runtime_error("no panel"); };
  events.AddEvent(kVideo, bad.handler(), false);
  events.AddEvent(kVideo, next.handler(), false);
  Raise(kVideo, {true});
  EXPECT_THAT(journal, ElementsAre("bad", "next"));
  ASSERT_EQ(log.errorLines().size(), 1u);
  EXPECT_TRUE(log.HasError("no panel"));
}

// None of the thrown types derives from std::exception, so there is no what() text to log and the
// test looks for a general message instead.
TEST_F(EventDispatcherTest, HandlersThrowingAnythingAreLoggedAndTheOthersStillRun) {
  struct NotAnException {};
  const std::vector<std::function<void()>> throws = {
      [] { throw 7; },
      [] { throw "a bare text"; },
      [] { throw NotAnException{}; },
      [] { throw std::string("a string"); },
  };
  for (size_t i = 0; i < throws.size(); ++i) {
    SCOPED_TRACE(i);
    // All rounds share one fixture, so the journal and captured log must be emptied by hand or the
    // counts would add up.
    journal.clear();
    log.Clear();
    Listener bad = Make("bad");
    Listener kept = Make("kept");
    bad.onCall = [&](const EventArgs&) { throws[i](); };
    // Registered as one-shot so that the raise consumes them; nothing stays bound to this round's
    // Listeners when they go out of scope.
    events.AddEvent(kVideo, bad.handler(), false);
    events.AddEvent(kVideo, kept.handler(), false);
    Raise(kVideo, {true});
    EXPECT_THAT(journal, ElementsAre("bad", "kept"));
    ASSERT_EQ(log.errorLines().size(), 1u);
    EXPECT_TRUE(log.HasError("handler failed"));
    // The raise unwound cleanly: the next one works as usual.
    events.AddEvent(kVideo, kept.handler(), false);
    Raise(kVideo, {true});
    EXPECT_THAT(journal, ElementsAre("bad", "kept", "kept"));
  }
}

TEST_F(EventDispatcherTest, HandlerWithoutAReceiverIsSkipped) {
  Listener a = Make("a");
  events.AddEvent(kResource, eventHandlerObj::Bind<&Listener::Handle>(static_cast<Listener*>(nullptr)), true);
  events.AddEvent(kResource, a.handler(), true);
  Raise(kResource);
  EXPECT_THAT(journal, ElementsAre("a"));
  EXPECT_THAT(log.errorLines(), IsEmpty());
}

TEST_F(EventDispatcherTest, NestedRaisingsKeepEachSnapshotIntact) {
  // Each level raises the next kind before the outer raise goes on to its second handler;
  // deep enough that the stack of snapshot buffers has to grow mid-raise.
  constexpr int kDepth = 40;
  std::vector<Listener> first;
  std::vector<Listener> second;
  first.reserve(kDepth);
  second.reserve(kDepth);
  // Kinds beyond the named ones are still distinct keys of the pools.
  auto kind = [](int i) { return static_cast<IEventType>(100 + i); };
  for (int i = 0; i < kDepth; ++i) {
    first.push_back(Make("first" + std::to_string(i)));
    second.push_back(Make("second" + std::to_string(i)));
    // i is captured by value because the loop variable is gone when the handler runs. The last
    // level gets no callback, which ends the recursion.
    if (i + 1 < kDepth) first.back().onCall = [&, i](const EventArgs&) { Raise(kind(i + 1)); };
  }
  // Handlers are taken only after both vectors are filled, since each one holds the address of its
  // element.
  for (int i = 0; i < kDepth; ++i) {
    events.AddEvent(kind(i), first[static_cast<size_t>(i)].handler(), true);
    events.AddEvent(kind(i), second[static_cast<size_t>(i)].handler(), true);
  }
  // The second round raises the same kept handlers again, to show that the deep nesting left the
  // dispatcher usable.
  for (int round = 0; round < 2; ++round) {
    journal.clear();
    Raise(kind(0));
    // Each first handler descends before its second one runs, so a depth of 3 would give first0,
    // first1, first2, second2, second1, second0.
    std::vector<std::string> expected;
    for (int i = 0; i < kDepth; ++i) expected.push_back("first" + std::to_string(i));
    for (int i = kDepth - 1; i >= 0; --i) expected.push_back("second" + std::to_string(i));
    EXPECT_EQ(journal, expected) << "round " << round;
  }
}

TEST_F(EventDispatcherTest, HandlerRaisingItsOwnKindDoesNotDisturbTheOuterRaise) {
  Listener a = Make("a");
  Listener b = Make("b");
  Listener c = Make("c");
  int raises = 0;
  a.onCall = [&](const EventArgs&) {
    // The nested raise calls a again; returning here on that second call keeps it from recursing
    // forever.
    if (++raises > 1) return;
    events.RemoveEvent(kResource, b.handler());
    events.AddEvent(kResource, c.handler(), true);
    Raise(kResource);
  };
  events.AddEvent(kResource, a.handler(), true);
  events.AddEvent(kResource, b.handler(), true);
  Raise(kResource);
  // The inner raise sees a, c; the outer one goes on with its own a, b.
  EXPECT_THAT(journal, ElementsAre("a", "a", "c", "b"));
}

}  // namespace
