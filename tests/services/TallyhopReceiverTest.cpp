/*
 * Feeds the receiver messages as the Java side sends them, a code, a bar and a JSON object, and
 * checks the records and log lines that come out. Code 0 leads to the login event and code 1 to
 * the video event, to which the fixture subscribes and collects what arrives. Messages that can't
 * be turned into a record must leave one error line and raise no event. Throughout, the login
 * token has to reach the subscribers unchanged while the log shows it masked or not at all.
 */
#include "services/publisher/TallyhopReceiver.h"

#include "services/ServicesFixture.h"
#include "services/publisher/TallyhopAPI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using TallyhopSDK::API::TallyhopAPI;
using TallyhopSDK::API::TallyhopReceiver;
using TallyhopSDK::Mode::LoginResult;
using TallyhopSDK::Mode::LookLocakAdResult;

class TallyhopReceiverTest : public ServicesFixture {
 protected:
  // The events are static and the lambdas hold this test object, so the subscriptions are kept in
  // members instead of being dropped when SetUp returns.
  void SetUp() override {
    loginSubscription = TallyhopAPI::OnSDKInitCompleteCallBack.Subscribe(
        [this](const LoginResult& r) { logins.push_back(r); });
    adSubscription = TallyhopAPI::OnLookLocalAdEndCallBack.Subscribe(
        [this](const LookLocakAdResult& r) { ads.push_back(r); });
  }

  TallyhopReceiver& receiver() { return TallyhopReceiver::GetORCreateReceiver(); }

  // Every line logged, both levels.
  std::vector<std::string> AllLines() const {
    // Info lines come first and error lines after them, so the result doesn't show the order in
    // which they were logged.
    std::vector<std::string> lines = log.infoLines();
    lines.insert(lines.end(), log.errorLines().begin(), log.errorLines().end());
    return lines;
  }

  std::vector<LoginResult> logins;
  std::vector<LookLocakAdResult> ads;
  // Declared after the two vectors, so the subscriptions are destroyed before the lists their
  // lambdas write to.
  decltype(TallyhopAPI::OnSDKInitCompleteCallBack)::Subscription loginSubscription;
  decltype(TallyhopAPI::OnLookLocalAdEndCallBack)::Subscription adSubscription;
};

TEST_F(TallyhopReceiverTest, AVideoResultReachesItsSubscribersOnce) {
  receiver().DoCallBack(R"(1|{"isSuc":true,"msg":"ok"})");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_TRUE(ads[0].IsSuc());
  EXPECT_EQ(ads[0].Msg(), "ok");
  // The message has no "video" key; an absent field stays without a value instead of becoming an
  // empty string.
  EXPECT_FALSE(ads[0].Video().has_value());
  EXPECT_TRUE(logins.empty());
  EXPECT_EQ(log.infoLines().back(), R"({"isSuc":true,"msg":"ok"})");
  // The summary line uses the error level for successful results as well, so an error line alone
  // doesn't mean that a message was refused.
  EXPECT_EQ(log.errorLines(), std::vector<std::string>{"True|ok"});
}

TEST_F(TallyhopReceiverTest, AnEmptyLoginAnswerLeavesEveryFieldAtItsDefault) {
  receiver().DoCallBack("0|{}");
  ASSERT_EQ(logins.size(), 1u);
  const LoginResult& r = logins[0];
  EXPECT_FALSE(r.IsSuc());
  EXPECT_EQ(r.Provider(), 0);
  for (const std::optional<std::string>* text :
       {&r.UserId(), &r.UserName(), &r.Token(), &r.Platform(), &r.Extension(), &r.Msg()}) {
    EXPECT_FALSE(text->has_value());
  }
  // With no user id there is nothing to print after the bar.
  EXPECT_EQ(log.errorLines(), std::vector<std::string>{"False|"});
}

TEST_F(TallyhopReceiverTest, TheLoginAnswerIsLoggedWithItsTokenMasked) {
  // The unknown key "extra" doesn't stop the record from being built, and it stays in the logged
  // JSON, where only the token's value is replaced.
  receiver().DoCallBack(R"(0|{"isSuc":true,"userId":"u7","token":"s3cret-42","provider":3,"extra":1})");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].Token(), "s3cret-42") << "the record keeps the real token";
  EXPECT_EQ(logins[0].Provider(), 3);
  EXPECT_TRUE(log.HasInfo(R"({"isSuc":true,"userId":"u7","token":"***","provider":3,"extra":1})"));
  EXPECT_EQ(log.errorLines(), std::vector<std::string>{"True|u7"});
  for (const std::string& line : AllLines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(TallyhopReceiverTest, ABrokenLoginAnswerIsLoggedWithoutItsToken) {
  // The JSON can be read but "provider" has the wrong type, so no record is raised. The input has
  // a space after the colon and the expected line has none: the body is written anew from the
  // parsed JSON, not copied.
  receiver().DoCallBack(R"(0|{"token": "s3cret-42", "provider": "three"})");
  EXPECT_TRUE(logins.empty());
  ASSERT_EQ(log.errorLines().size(), 1u);
  EXPECT_NE(log.errorLines()[0].find(R"("token":"***")"), std::string::npos) << log.errorLines()[0];
  for (const std::string& line : AllLines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(TallyhopReceiverTest, OtherCodesDoNothing) {
  receiver().DoCallBack(R"(5|{"isSuc":true})");
  EXPECT_TRUE(logins.empty());
  EXPECT_TRUE(ads.empty());
  EXPECT_TRUE(log.errorLines().empty());
}

// Messages come from outside: each bad one is one error line, and nothing else happens. One whose
// JSON can't be read is named by its code and size, never by its body.
TEST_F(TallyhopReceiverTest, BadMessagesAreLoggedAndDropped) {
  // Well-formed, but nested 30,000 levels deep. It must end in one error line like the rest,
  // without using up the stack.
  const std::string deep = "1|" + std::string(30000, '[') + std::string(30000, ']');
  struct Case {
    std::string message;
    bool bodyShown;  // the JSON was read, so the line may show it
  };
  // The rows marked false lack a usable code or a JSON object; [1,2] and "text" are valid JSON but
  // no objects. Those marked true are objects with a field of the wrong kind, among them a
  // provider of 1.5 and one of 99999999999, which doesn't fit 32 bits.
  const std::vector<Case> cases = {
      {"", false},
      {"abc", false},
      {"5", false},
      {"1", false},
      {"x|{}", false},
      {"1|", false},
      {"1|not json", false},
      {R"(1|{"isSuc":true)", false},
      {"1|[1,2]", false},
      {"1|\"text\"", false},
      {R"(1|{"isSuc":"yes"})", true},
      {R"(1|{"msg":5})", true},
      {R"(1|{"video":["a"]})", true},
      {R"(0|{"provider":"x"})", true},
      {R"(0|{"provider":1.5})", true},
      {R"(0|{"provider":99999999999})", true},
      {R"(0|{"userId":{}})", true},
      {deep, false},
  };
  // Fetched before the loop because creating the receiver logs an info line, and the rounds expect
  // none.
  TallyhopReceiver& target = receiver();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.substr(0, 40));
    log.Clear();
    target.DoCallBack(c.message);
    ASSERT_EQ(log.errorLines().size(), 1u);
    const std::string& line = log.errorLines()[0];
    EXPECT_TRUE(log.infoLines().empty());
    const size_t bar = c.message.find('|');
    const std::string body = bar == std::string::npos ? std::string() : c.message.substr(bar + 1);
    if (c.bodyShown) {
      EXPECT_TRUE(line.ends_with("|" + body)) << line;
    } else {
      // The size covers the whole message with its code and bar: "1|not json" is named as 10
      // bytes.
      EXPECT_NE(line.find(std::to_string(c.message.size()) + " bytes"), std::string::npos) << line;
      // An empty body would be found in any line, and one as short as {} could turn up by chance,
      // so only longer ones are searched for.
      if (body.size() > 2) {
        EXPECT_EQ(line.find(body), std::string::npos) << line;
      }
    }
  }
  EXPECT_TRUE(logins.empty());
  EXPECT_TRUE(ads.empty());
}

TEST_F(TallyhopReceiverTest, JsonContainingTheSeparatorIsRead) {
  // Only the first bar separates the code from the JSON; later ones belong to the texts.
  receiver().DoCallBack(R"(1|{"isSuc":true,"msg":"a|b","video":"c||d"})");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].Msg(), "a|b");
  EXPECT_EQ(ads[0].Video(), "c||d");
  EXPECT_EQ(log.errorLines(), std::vector<std::string>{"True|a|b"});
}

TEST_F(TallyhopReceiverTest, AHugeMessageIsRefusedByItsSizeAlone) {
  // This is valid JSON of 200,012 bytes, 200,000 of them the text itself, so its size is the only
  // reason to refuse it. The log line must stay short whatever the message's length.
  const std::string huge = R"(1|{"msg":")" + std::string(200000, 'x') + R"("})";
  receiver().DoCallBack(huge);
  EXPECT_TRUE(ads.empty());
  ASSERT_EQ(log.errorLines().size(), 1u);
  EXPECT_LT(log.errorLines()[0].size(), 200u);
  EXPECT_NE(log.errorLines()[0].find(std::to_string(huge.size()) + " bytes"), std::string::npos);
  EXPECT_EQ(log.errorLines()[0].find("xxx"), std::string::npos);
}

// Every path by which an answer reaches the log, with the secret "s3cret" somewhere in it.
TEST_F(TallyhopReceiverTest, TheLoginTokenNeverReachesTheLog) {
  struct Case {
    const char* name;
    std::string message;
    bool debug = false;
  };
  // Searching the raw text for the key is not enough: it may be written with an escaped letter,
  // differ in case, sit inside another object or inside a string that is itself JSON, or belong to
  // a message cut off before its end. The number 5303 stands in for a token that isn't text.
  const std::vector<Case> cases = {
      {"truncated JSON", R"(0|{"isSuc":true,"token":"s3cret-42)"},
      {"truncated after the token", R"(0|{"isSuc":true,"token":"s3cret-42","userId":)"},
      {"escaped key", R"(0|{"isSuc":true,"\u0074oken":"s3cret-42"})"},
      {"escaped key, broken", R"(0|{"\u0074oken":"s3cret-42")"},
      {"escaped value", R"(0|{"token":"\u0073\u0033cret-42"})"},
      {"numeric token", R"(0|{"isSuc":true,"token":5303})"},
      {"numeric token of the wrong type elsewhere", R"(0|{"token":5303,"provider":"x"})"},
      {"token in the video answer", R"(1|{"isSuc":true,"msg":"ok","token":"s3cret-42"})"},
      {"token in the video answer's text", R"(1|{"isSuc":true,"msg":"token=s3cret-42"})"},
      {"token nested in extension", R"(0|{"isSuc":true,"extension":"{\"token\":\"s3cret-42\"}"})"},
      {"token nested in an object", R"(0|{"isSuc":true,"extension":{"auth":{"token":"s3cret-42"}}})"},
      {"token in an array", R"(1|{"isSuc":true,"video":[{"token":"s3cret-42"}]})"},
      {"token under another case", R"(0|{"isSuc":true,"Token":"s3cret-42","accessToken":"s3cret-43"})"},
      {"no separator", R"({"token":"s3cret-42"})"},
      {"bad code", R"(x|{"token":"s3cret-42"})"},
      {"debug JSON", R"(login answer {"isSuc":true,"token":"s3cret-42"} done)", true},
      {"debug escaped key", R"({"\u0074oken":"s3cret-42"})", true},
      {"debug broken JSON", R"(got {"token":"s3cret-42)", true},
      {"debug plain text", "token=s3cret-42", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    if (c.debug) {
      receiver().DoDebug(c.message);
    } else {
      receiver().DoCallBack(c.message);
    }
    // Without this, a message that logged nothing would pass the loop below unchecked.
    EXPECT_FALSE(AllLines().empty()) << "every answer leaves a trace";
    for (const std::string& line : AllLines()) {
      EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
      EXPECT_EQ(line.find("5303"), std::string::npos) << line;
    }
  }
  // The records pile up over all rounds. The two truncated messages raise none, so the first comes
  // from the escaped key, which shows that the key was decoded as well as masked.
  ASSERT_FALSE(logins.empty());
  EXPECT_EQ(logins[0].Token(), "s3cret-42") << "the record keeps the real token";
}

TEST_F(TallyhopReceiverTest, DebugMessagesAreLogged) {
  receiver().DoDebug("hello");
  EXPECT_EQ(log.infoLines().back(), "android debug:hello");
}

TEST_F(TallyhopReceiverTest, TheJavaSideReachesTheReceiverByItsObjectName) {
  // The receiver must exist before the message is delivered, because it is found by its object's
  // name.
  receiver();
  // The name is written out instead of taken from the constant, so a change of the constant alone
  // fails here.
  bridge.SendMessage("TallyhopSDK_Callback_Object", "DoCallBack", R"(1|{"isSuc":false})");
  RunFrames(2);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_FALSE(ads[0].IsSuc());
}

}  // namespace
