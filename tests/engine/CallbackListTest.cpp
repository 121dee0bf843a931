/*
 * Checks that a subscription owns its entry in a callback list, so the entry goes when the
 * subscription is destroyed or overwritten and follows it through a move. The tests count or
 * record what Invoke calls to see which entries are left. The harder cases end things in an
 * unusual order: the list before its subscription, the entries through Clear, or one subscriber in
 * the middle of a raise.
 */
#include "engine/base/CallbackList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::CallbackList;
using List = CallbackList<const std::string&>;

TEST(CallbackListTest, ASubscriptionRemovesItsEntryWhenItGoesAway) {
  List list;
  std::vector<std::string> heard;
  {
    List::Subscription kept = list.Subscribe([&](const std::string& s) { heard.push_back("kept " + s); });
    {
      List::Subscription brief = list.Subscribe([&](const std::string& s) { heard.push_back("brief " + s); });
      EXPECT_TRUE(brief.active());
      list.Invoke("a");
    }
    list.Invoke("b");
    EXPECT_EQ(list.size(), 1u);
  }
  list.Invoke("c");
  EXPECT_EQ(heard, (std::vector<std::string>{"kept a", "brief a", "kept b"}));
  EXPECT_TRUE(list.empty());
}

TEST(CallbackListTest, AMovedSubscriptionKeepsOneEntryAndTheEmptiedOneRemovesNothing) {
  List list;
  int calls = 0;
  List::Subscription target;
  {
    List::Subscription source = list.Subscribe([&](const std::string&) { ++calls; });
    target = std::move(source);
    EXPECT_FALSE(source.active());
  }
  list.Invoke("x");
  EXPECT_EQ(calls, 1) << "the moved-from subscription's end left the entry in place";
  target = List::Subscription();
  list.Invoke("y");
  EXPECT_EQ(calls, 1) << "replacing the subscription removed its entry";
}

TEST(CallbackListTest, ASubscriptionOutlivingItsListIsInert) {
  auto list = std::make_unique<List>();
  List::Subscription subscription = list->Subscribe([](const std::string&) {});
  EXPECT_TRUE(subscription.active());
  list.reset();
  EXPECT_FALSE(subscription.active());
  subscription.Reset();  // must not reach the freed list
  EXPECT_FALSE(subscription.active());
}

TEST(CallbackListTest, ClearingTheListMakesItsSubscriptionsInactive) {
  List list;
  List::Subscription subscription = list.Subscribe([](const std::string&) {});
  const engine::CallbackHandle other = list.Add([](const std::string&) {});
  list.Clear();
  EXPECT_FALSE(subscription.active());
  EXPECT_FALSE(list.Contains(other));
  // Added after Clear so that the stale subscription has a live entry it could wrongly hit. If
  // entries were matched by position or by a reused number, the Reset below would remove this one.
  List::Subscription again = list.Subscribe([](const std::string&) {});
  subscription.Reset();
  EXPECT_TRUE(again.active()) << "a stale subscription removes nothing of the list's later entries";
}

TEST(CallbackListTest, ASubscriberDroppedDuringARaiseIsNotCalledAfterwards) {
  List list;
  std::vector<std::string> heard;
  // Declared before the lambda that captures it by reference. It is still empty when first
  // subscribes and gets its entry afterwards, so a raise reaches first, whose callback drops
  // second before its turn.
  List::Subscription second;
  List::Subscription first = list.Subscribe([&](const std::string&) {
    heard.push_back("first");
    second.Reset();
  });
  second = list.Subscribe([&](const std::string&) { heard.push_back("second"); });
  list.Invoke("x");
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

}  // namespace
