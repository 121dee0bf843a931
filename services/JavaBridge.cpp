/*
 * Holds the one attached bridge and queues the messages that come back to scene objects.
 * SendMessage stamps a message with the current frame; AfterTimers takes out those from earlier
 * frames and passes each to the components of the named object that are a JavaMessageTarget.
 */
#include "services/JavaBridge.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "services/JavaMessageTarget.h"

#include <exception>
#include <utility>

namespace {

// Stands in until the app or a test attaches a bridge, so a call made then still lands.
class UnattachedBridge final : public JavaBridge {
 public:
  bool HasClass(std::string_view) const override { return true; }
  void CallStatic(std::string_view, std::string_view, std::span<const JavaValue>) override {}
  std::string SecureSetting(std::string_view) override { return {}; }
};

JavaBridge* attached = nullptr;

}  // namespace

JavaBridge& JavaBridge::Current() {
  static UnattachedBridge unattached;
  return attached ? *attached : unattached;
}

void JavaBridge::Attach(JavaBridge* bridge) { attached = bridge; }

void JavaBridge::SendMessage(std::string objectName, std::string method, std::string text) {
  queue_.push_back({engine::Time::frameCount, std::move(objectName), std::move(method), std::move(text)});
}

void JavaBridge::AfterTimers(float) {
  const long frame = engine::Time::frameCount;
  due_.clear();
  std::erase_if(queue_, [&](Message& m) {
    // A message sent in frame 7 stays queued for the rest of that frame and goes out in frame 8 at
    // the earliest. Moving it to due_ first lets handlers add to queue_ while the delivery loop
    // runs.
    if (m.frame >= frame) return false;
    due_.push_back(std::move(m));
    return true;
  });
  // A handler may send further messages; they join the queue for a later frame.
  for (const Message& message : due_) Deliver(message);
  due_.clear();
}

void JavaBridge::Deliver(const Message& message) {
  engine::GameObject* object = engine::Engine::Current().scene().Find(message.object);
  bool received = false;
  for (size_t i = 0; object && i < object->componentCount(); ++i) {
    auto* target = dynamic_cast<JavaMessageTarget*>(object->component(i));
    if (!target || target->destroyed()) continue;
    try {
      // ReceiveMessage stands left of the ||, so a target is still asked after another has
      // received the message.
      received = target->ReceiveMessage(message.method, message.text) || received;
    } catch (const std::exception& e) {
      engine::LogError("message " + message.method + " to " + message.object + " failed: " + e.what());
      // A handler that throws did get the message, so the missing-receiver error is not logged as
      // well.
      received = true;
    }
  }
  if (!received) engine::LogError("message " + message.method + " has no receiver named " + message.object);
}
