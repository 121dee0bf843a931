#pragma once
// The one way to the phone's Java side: static calls on named classes, and text messages
// back to a named scene object, delivered on the main thread on a later frame. The tests
// attach a recorder, the desktop attaches in-process stand-ins.
#include "engine/scene/Engine.h"
#include "services/JavaValue.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class JavaBridge : public engine::FrameSystem {
 public:
  // The attached bridge. Until one is attached every class exists and every call goes nowhere.
  static JavaBridge& Current();
  // Not owned; nullptr detaches.
  static void Attach(JavaBridge* bridge);

  virtual bool HasClass(std::string_view className) const = 0;
  // Throws JavaException for a missing class or method.
  virtual void CallStatic(std::string_view className, std::string_view method,
                          std::span<const JavaValue> args) = 0;
  // An Android secure setting such as "android_id"; empty when there is none.
  virtual std::string SecureSetting(std::string_view name) = 0;

  // An answer from the Java side: the message method `method` of the scene object named
  // `objectName` gets `text`, on the main thread, on a later frame than this call.
  void SendMessage(std::string objectName, std::string method, std::string text);
  size_t pendingMessages() const { return queue_.size(); }

  // Delivers the messages sent before this frame began.
  void AfterTimers(float dt) override;

 private:
  struct Message {
    long frame = 0;
    std::string object;
    std::string method;
    std::string text;
  };
  void Deliver(const Message& message);

  std::vector<Message> queue_;
  std::vector<Message> due_;
};
