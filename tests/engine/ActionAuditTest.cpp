/*
 * Checks which store commits get reported for one action. Writes go through an audited store
 * wrapped around a memory store while an action scope is open, and a listener turns each report
 * into one line of text that the tests compare with the expected list. An action with two or more
 * commits gives a report, one with a single commit gives none, and a transaction counts as one
 * commit however many keys it writes. The listener is shared by the whole process, so the fixture
 * installs it before a test and takes it out afterwards.
 */
#include "engine/store/ActionAudit.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/AuditedStore.h"
#include "engine/store/MemoryStore.h"

namespace {

class ActionAuditTest : public ::testing::Test {
 protected:
  ActionAuditTest() {
    engine::ActionAudit::SetListener([this](const std::string& action, const std::string& commits) {
      reports.push_back(action + ": " + commits);
    });
  }
  // The listener captures this fixture, so it has to go before the fixture does; a later action
  // would otherwise write into a destroyed vector.
  ~ActionAuditTest() override { engine::ActionAudit::SetListener({}); }

  engine::MemoryStore memory;
  // Wraps the member above, which must therefore be declared first: it is built earlier and
  // destroyed later.
  engine::AuditedStore store{memory};
  std::vector<std::string> reports;
};

struct AuditCase {
  const char* name;
  std::function<void(engine::KeyValueStore&)> action;
  // Empty when the action should go unreported.
  std::vector<std::string> reports;
};

class ActionAuditCaseTest : public ActionAuditTest, public ::testing::WithParamInterface<AuditCase> {};

TEST_P(ActionAuditCaseTest, ReportsAnActionOfMoreThanOneCommit) {
  {
    // The inner block ends the scope before the check, since the list of commits is complete only
    // once the action is over. Both arguments appear in the report, joined by a space: "tap on
    // Button".
    const engine::ActionScope scope("tap on", "Button");
    GetParam().action(store);
  }
  EXPECT_EQ(reports, GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionAuditCaseTest,
    ::testing::Values(AuditCase{"OneWrite", [](engine::KeyValueStore& s) { s.SetInt("a", 1); }, {}},
                      AuditCase{"TwoWrites",
                                [](engine::KeyValueStore& s) {
                                  s.SetInt("a", 1);
                                  s.SetString("b", "x");
                                },
                                {"tap on Button: a, b"}},
                      AuditCase{"OneTransaction",
                                [](engine::KeyValueStore& s) {
                                  const engine::StoreTransaction t(s);
                                  s.SetInt("a", 1);
                                  s.SetFloat("b", 2);
                                },
                                {}},
                      AuditCase{"NestedTransactionsCommitOnce",
                                [](engine::KeyValueStore& s) {
                                  const engine::StoreTransaction outer(s);
                                  s.SetInt("a", 1);
                                  {
                                    // Ending the inner transaction must not commit by itself. If
                                    // it did, b would be one commit and the rest another, and the
                                    // action would be reported.
                                    const engine::StoreTransaction inner(s);
                                    s.SetInt("b", 1);
                                  }
                                  s.SetInt("c", 1);
                                },
                                {}},
                      AuditCase{"ATransactionAndAWriteAfterIt",
                                [](engine::KeyValueStore& s) {
                                  {
                                    const engine::StoreTransaction t(s);
                                    s.SetInt("a", 1);
                                    s.SetInt("b", 1);
                                  }
                                  // Second commit of the action, after the transaction. Braces
                                  // group the keys that were committed together, hence "{a b}, c".
                                  s.SetInt("c", 1);
                                },
                                {"tap on Button: {a b}, c"}},
                      AuditCase{"AnEmptyTransactionIsNoCommit",
                                [](engine::KeyValueStore& s) {
                                  { const engine::StoreTransaction t(s); }
                                  // The single real commit; were the empty transaction counted as
                                  // well, there would be two and a report.
                                  s.SetInt("a", 1);
                                },
                                {}},
                      AuditCase{"AnEraseAndAWrite",
                                [](engine::KeyValueStore& s) {
                                  s.DeleteAll();
                                  s.SetInt("a", 1);
                                },
                                {"tap on Button: (every key erased), a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionAuditTest, ACommitCountsForTheInnermostAction) {
  {
    const engine::ActionScope frame("Update of", "Panel");
    store.SetInt("a", 1);
    {
      // While this scope is open it takes the commits, so the outer one keeps just its own write
      // of a. One commit is too few for a report, which is why "Update of Panel" is missing from
      // the expected list.
      const engine::ActionScope tap("pointer event on", "Button");
      store.SetInt("b", 1);
      store.SetInt("c", 1);
    }
  }
  EXPECT_EQ(reports, std::vector<std::string>{"pointer event on Button: b, c"});
}

TEST_F(ActionAuditTest, WritesOutsideEveryActionAreNotCounted) {
  store.SetInt("a", 1);
  // Two separate commits, enough for a report if an action were open.
  store.SetInt("b", 1);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(memory.GetInt("b", 0), 1) << "the writes reach the wrapped store";
}

}  // namespace
