/*
 * Shows when a message sent over the bridge reaches a component, and how a static call through a
 * class handle is recorded. The Probe sends itself a message from its own Update and stores the
 * frame of sending and of arrival, so comparing the two proves that delivery is deferred. A
 * message without a receiver ends as an error line. Since delivery happens while frames run, the
 * message tests look at results only after RunFrames.
 */
#include "services/JavaBridge.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "services/JavaClass.h"
#include "services/JavaMessageTarget.h"
#include "services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends itself a message from its first frame and notes the frames in which messages arrive.
class Probe : public JavaMessageTarget {
 public:
  explicit Probe(JavaBridge& bridge) : bridge_(bridge) {
    RegisterMessage("Note", [this](const std::string& text) {
      received.push_back({text, engine::Time::frameCount});
    });
  }
  void Update() override {
    // The -1 start value doubles as the "not sent yet" mark. Sending again in the second frame
    // would overwrite sentFrame with that frame, and the check that arrival is later than sending
    // would fail.
    if (sentFrame < 0) {
      sentFrame = engine::Time::frameCount;
      bridge_.SendMessage(gameObject().name(), "Note", "from my frame");
    }
  }

  struct Arrival {
    std::string text;
    long frame;
  };
  std::vector<Arrival> received;
  long sentFrame = -1;

 private:
  JavaBridge& bridge_;
};

class JavaBridgeTest : public ServicesFixture {};

TEST_F(JavaBridgeTest, AMessageArrivesOnALaterFrameThanItWasSent) {
  Probe& probe = scene().CreateObject("Probe").AddComponent<Probe>(bridge);
  RunFrames(1);
  ASSERT_GE(probe.sentFrame, 0);
  EXPECT_TRUE(probe.received.empty()) << "not in the frame that sent it";
  RunFrames(1);
  ASSERT_EQ(probe.received.size(), 1u);
  EXPECT_EQ(probe.received[0].text, "from my frame");
  EXPECT_GT(probe.received[0].frame, probe.sentFrame);
}

TEST_F(JavaBridgeTest, AMessageForAMissingObjectOrMethodIsLogged) {
  scene().CreateObject("Probe").AddComponent<Probe>(bridge);
  bridge.SendMessage("Nobody", "Note", "lost");
  bridge.SendMessage("Probe", "Unknown", "lost");
  RunFrames(2);
  EXPECT_TRUE(log.HasError("message Note has no receiver named Nobody"));
  EXPECT_TRUE(log.HasError("message Unknown has no receiver named Probe"));
}

TEST_F(JavaBridgeTest, ACallThroughAClassHandleIsRecordedWithItsValues) {
  JavaClass handle("com.example.Thing");
  handle.CallStatic("Do", {JavaValue(std::string("x")), JavaValue(int32_t{-3}), JavaValue(false)});
  ASSERT_EQ(bridge.calls().size(), 1u);
  EXPECT_EQ(bridge.calls()[0].className, "com.example.Thing");
  // The values are compared as text: the integer -3 reads "-3" and the boolean reads "false".
  EXPECT_EQ(bridge.calls()[0].argStrings(), (std::vector<std::string>{"x", "-3", "false"}));
}

}  // namespace
