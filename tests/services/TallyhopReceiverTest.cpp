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
  void SetUp() override {
    loginSubscription =
        TallyhopAPI::OnSDKInitCompleteCallBack.Add([this](const LoginResult& r) { logins.push_back(r); });
    adSubscription =
        TallyhopAPI::OnLookLocalAdEndCallBack.Add([this](const LookLocakAdResult& r) { ads.push_back(r); });
  }

  TallyhopReceiver& receiver() { return TallyhopReceiver::GetORCreateReceiver(); }

  // Every line logged, both levels.
  std::vector<std::string> AllLines() const {
    std::vector<std::string> lines = log.infoLines();
    lines.insert(lines.end(), log.errorLines().begin(), log.errorLines().end());
    return lines;
  }

  std::vector<LoginResult> logins;
  std::vector<LookLocakAdResult> ads;
  decltype(TallyhopAPI::OnSDKInitCompleteCallBack)::Subscription loginSubscription;
  decltype(TallyhopAPI::OnLookLocalAdEndCallBack)::Subscription adSubscription;
};

TEST_F(TallyhopReceiverTest, AVideoResultReachesItsSubscribersOnce) {
  receiver().DoCallBack(R"(1|{"isSuc":true,"msg":"ok"})");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_TRUE(ads[0].IsSuc());
  EXPECT_EQ(ads[0].Msg(), "ok");
  EXPECT_FALSE(ads[0].Video().has_value());
  EXPECT_TRUE(logins.empty());
  EXPECT_EQ(log.infoLines().back(), R"({"isSuc":true,"msg":"ok"})");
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
  EXPECT_EQ(log.errorLines(), std::vector<std::string>{"False|"});
}

TEST_F(TallyhopReceiverTest, TheLoginAnswerIsLoggedWithItsTokenMasked) {
  receiver().DoCallBack(R"(0|{"isSuc":true,"userId":"u7","token":"s3cret-42","provider":3,"extra":1})");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].Token(), "s3cret-42") << "the record keeps the real token";
  EXPECT_EQ(logins[0].Provider(), 3);
  EXPECT_TRUE(log.HasInfo(R"({"isSuc":true,"userId":"u7","token":"***","provider":3,"extra":1})"));
  EXPECT_EQ(log.errorLines(), std::vector<std::string>{"True|u7"});
  for (const std::string& line : AllLines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(TallyhopReceiverTest, ABrokenLoginAnswerIsLoggedWithoutItsToken) {
  receiver().DoCallBack(R"(0|{"token": "s3cret-42", "provider": "three"})");
  EXPECT_TRUE(logins.empty());
  ASSERT_EQ(log.errorLines().size(), 1u);
  EXPECT_NE(log.errorLines()[0].find(R"("token": "***")"), std::string::npos) << log.errorLines()[0];
  for (const std::string& line : AllLines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(TallyhopReceiverTest, OtherCodesDoNothing) {
  receiver().DoCallBack(R"(5|{"isSuc":true})");
  EXPECT_TRUE(logins.empty());
  EXPECT_TRUE(ads.empty());
  EXPECT_TRUE(log.errorLines().empty());
}

// Messages come from outside: each bad one is one error line ending with the message, and nothing else
// happens.
TEST_F(TallyhopReceiverTest, BadMessagesAreLoggedAndDropped) {
  const std::string deep = "1|" + std::string(30000, '[') + std::string(30000, ']');
  const std::vector<std::string> messages = {
      "",
      "abc",
      "5",
      "1",
      "x|{}",
      "1|",
      "1|not json",
      R"(1|{"isSuc":true)",
      "1|[1,2]",
      "1|\"text\"",
      R"(1|{"isSuc":"yes"})",
      R"(1|{"msg":5})",
      R"(1|{"video":["a"]})",
      R"(0|{"provider":"x"})",
      R"(0|{"provider":1.5})",
      R"(0|{"provider":99999999999})",
      R"(0|{"userId":{}})",
      R"(1|{"msg":"a|b"})",
      deep,
  };
  TallyhopReceiver& target = receiver();
  for (const std::string& message : messages) {
    SCOPED_TRACE(message.substr(0, 40));
    log.Clear();
    target.DoCallBack(message);
    ASSERT_EQ(log.errorLines().size(), 1u);
    const std::string& line = log.errorLines()[0];
    const std::string tail = "|" + message;
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    EXPECT_TRUE(log.infoLines().empty());
  }
  EXPECT_TRUE(logins.empty());
  EXPECT_TRUE(ads.empty());
}

TEST_F(TallyhopReceiverTest, AHugeMessageIsRefusedAndOnlyItsStartIsLogged) {
  const std::string huge = R"(1|{"msg":")" + std::string(200000, 'x') + R"("})";
  receiver().DoCallBack(huge);
  EXPECT_TRUE(ads.empty());
  ASSERT_EQ(log.errorLines().size(), 1u);
  EXPECT_LT(log.errorLines()[0].size(), 1000u);
  EXPECT_NE(log.errorLines()[0].find(R"(|1|{"msg":"xxx)"), std::string::npos);
}

TEST_F(TallyhopReceiverTest, DebugMessagesAreLogged) {
  receiver().DoDebug("hello");
  EXPECT_EQ(log.infoLines().back(), "android debug:hello");
}

TEST_F(TallyhopReceiverTest, TheJavaSideReachesTheReceiverByItsObjectName) {
  receiver();
  bridge.SendMessage("TallyhopSDK_Callback_Object", "DoCallBack", R"(1|{"isSuc":false})");
  RunFrames(2);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_FALSE(ads[0].IsSuc());
}

}  // namespace
