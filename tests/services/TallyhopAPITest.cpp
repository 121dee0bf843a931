/*
 * Checks how TallyhopAPI calls are turned into static calls on the publisher's two Java classes. A
 * table pairs each C++ call with the class, method and argument texts expected in the bridge
 * recorder. The other tests cover what surrounds a call: the first one creates the hidden receiver
 * object that Java's answers are addressed to by name, and a Java failure passes through the API
 * to its caller.
 */
#include "services/publisher/TallyhopAPI.h"

#include "engine/scene/GameObject.h"
#include "services/JavaException.h"
#include "services/ServicesFixture.h"
#include "services/publisher/TallyhopReceiver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TallyhopSDK::API::TallyhopAPI;
using TallyhopSDK::API::TallyhopReceiver;

class TallyhopAPITest : public ServicesFixture {};

// One row of the table. The call is wrapped in a std::function so that operations with different
// parameters fit one list; args holds the expected texts in the order they are passed.
struct CallCase {
  const char* name;
  std::function<void()> call;
  const char* className;
  const char* method;
  std::vector<std::string> args;
};

TEST_F(TallyhopAPITest, EachOperationIsOneStaticCallWithItsArgumentStrings) {
  using API = TallyhopAPI;
  const char* support = kSupportClass;
  const char* report = kReportClass;
  // Numbers are expected in their shortest form: 0.4f becomes "0.4", -3 becomes "-3" and 1 becomes
  // "1", without padded zeros. Enum values travel as their own names, and an empty string is still
  // passed as an argument, as the signin row shows.
  const std::vector<CallCase> cases = {
      {"init", [] { API::TallyhopInit(); }, support, "InitSDK", {}},
      {"login", [] { API::TallyhopLogin(); }, support, "GuestLogin", {}},
      {"event",
       [] { API::ReportEvent("test", "testEventName"); },
       support,
       "ReportEvent",
       {"test", "testEventName"}},
      {"event with values",
       [] { API::ReportEvent("e", "v1", "v2"); },
       support,
       "ReportEvent",
       {"e", "v1", "v2"}},
      {"store", [] { API::ToStorePageView("com.example"); }, support, "StorePageView", {"com.example"}},
      {"rating", [] { API::ToRatingView(); }, support, "RatingView", {}},
      {"full video", [] { API::CallFullScreenAdsVidio(); }, support, "OpenLocalADVideo", {}},
      {"window video",
       [] { API::CallWindowAds(0, 0, 0.4f, 0.4f); },
       support,
       "ShowWindowADVideo",
       {"0", "0", "0.4", "0.4"}},
      {"window video elsewhere",
       [] { API::CallWindowAds(12.5f, -3, 1, 0.25f); },
       support,
       "ShowWindowADVideo",
       {"12.5", "-3", "1", "0.25"}},
      {"remove window", [] { API::RemoveWindowAds(); }, support, "RemoveWindowADVideo", {}},
      {"logout",
       [] { API::ReportLoginEvent(API::loginAction::logout); },
       report,
       "SendLoginJsonDataEvent",
       {"logout"}},
      {"valid user",
       [] { API::ReportActEvent(API::actAction::validuser); },
       report,
       "SendActJsonDataEvent",
       {"validuser"}},
      {"signin",
       [] { API::ReportSDKEvent(API::sdkAction::signin, ""); },
       report,
       "SendSDKJsonDataEvent",
       {"signin", ""}},
      {"purchase",
       [] { API::ReportSDKEvent(API::sdkAction::purchase, "declined"); },
       report,
       "SendSDKJsonDataEvent",
       {"purchase", "declined"}},
      {"ads",
       [] { API::ReportAdsEvent(API::adsAction::onload, API::adsEvent::play_ads_return); },
       report,
       "SendVantixAdsJsonDataEvent",
       {"onload", "play_ads_return"}},
      {"ads touch",
       [] { API::ReportAdsEvent(API::adsAction::touch, API::adsEvent::play_ads_finish); },
       report,
       "SendVantixAdsJsonDataEvent",
       {"touch", "play_ads_finish"}},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing first lets each row demand exactly one call, so an operation that made an extra
    // Java call would fail.
    bridge.Clear();
    c.call();
    ASSERT_EQ(bridge.calls().size(), 1u);
    const JavaCall& call = bridge.calls()[0];
    EXPECT_EQ(call.className, c.className);
    EXPECT_EQ(call.method, c.method);
    EXPECT_EQ(call.argStrings(), c.args);
    // argStrings turns numbers and booleans into text too, so a float argument could match above.
    // This checks that strings were really passed.
    for (const JavaValue& arg : call.args) EXPECT_TRUE(std::holds_alternative<std::string>(arg));
  }
}

TEST_F(TallyhopAPITest, TheFirstCallCreatesTheReceiverObjectOnce) {
  const std::string name(TallyhopReceiver::Callback_Object_Name);
  EXPECT_EQ(scene().Find(name), nullptr);
  // A plain report is enough to create the receiver; TallyhopInit does not have to come first.
  TallyhopAPI::ReportActEvent(TallyhopAPI::actAction::install);
  engine::GameObject* object = scene().Find(name);
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->GetComponent<TallyhopReceiver>(), nullptr);
  EXPECT_TRUE(object->hidden()) << "found by name, not shown in the scene";
  EXPECT_TRUE(log.HasInfo("create receive:" + name));

  TallyhopAPI::ToRatingView();
  int receivers = 0;
  // Find returns a single object and could not reveal a duplicate, so the root's children are
  // counted by name, each match adding 1.
  for (size_t i = 0; i < scene().root().childCount(); ++i)
    receivers += scene().root().child(i)->name() == name;
  EXPECT_EQ(receivers, 1);
}

TEST_F(TallyhopAPITest, AMissingJavaClassSurfacesToTheCaller) {
  bridge.MarkMissing(kReportClass);
  // The API does not catch the exception, so a caller that must carry on has to handle it, as
  // SDKManager's Init does by logging it.
  EXPECT_THROW(TallyhopAPI::ReportActEvent(TallyhopAPI::actAction::install), JavaException);
}

}  // namespace
