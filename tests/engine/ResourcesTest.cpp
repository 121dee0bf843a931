#include "engine/Resources.h"

#include <gtest/gtest.h>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

// A component with a number and a reference set by the layout.
class Wheel : public engine::Component {
 public:
  float speed = 0;
  engine::GameObject* hub = nullptr;
  bool hubSeenAtAwake = false;
  void LoadFields(const engine::LayoutFields& f) override {
    speed = f.Float("speed", 1.0f);
    hub = f.Object("hub");
  }
  void Awake() override { hubSeenAtAwake = hub != nullptr; }
};

class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    engine.components().Register<Wheel>("Wheel");
    engine.resources().AddTemplate("Car", nlohmann::json::parse(R"({
      "name": "ignored", "position": [1, 2, 3],
      "children": [
        {"name": "Hub"},
        {"name": "Front", "active": false,
         "components": [{"type": "Wheel", "fields": {"speed": 4.5, "hub": "../Hub"}}]}
      ]})"));
  }
  engine::HeadlessDisplay display{10, 10};
  engine::Engine engine{display, "."};
};

TEST_F(ResourcesTest, InstantiatesATemplateUnderItsOwnName) {
  engine::GameObject* car = engine.resources().Instantiate("Car", engine.scene());
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Car");
  EXPECT_EQ(car->transform().localPosition, (engine::Vec3{1, 2, 3}));
  engine::GameObject* front = car->Find("Front");
  ASSERT_NE(front, nullptr);
  EXPECT_FALSE(front->activeSelf());

  auto* wheel = front->GetComponent<Wheel>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_FLOAT_EQ(wheel->speed, 4.5f);
  EXPECT_EQ(wheel->hub, car->Find("Hub"));
  EXPECT_TRUE(wheel->hubSeenAtAwake) << "fields are read before the component is created";
}

TEST_F(ResourcesTest, EveryCopyIsANewObjectFromTheSameDescription) {
  engine::GameObject* a = engine.resources().Instantiate("Car", engine.scene());
  engine::GameObject* b = engine.resources().Instantiate("Car", engine.scene());
  ASSERT_NE(a, b);
  EXPECT_EQ(b->Find("Front")->GetComponent<Wheel>()->hub, b->Find("Hub"));
}

TEST_F(ResourcesTest, UnknownTemplatesAndTypesAreLoggedNotFatal) {
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  EXPECT_EQ(engine.resources().Instantiate("Nope", engine.scene()), nullptr);
  engine.resources().Build(nlohmann::json::parse(R"({"name": "x", "components": [{"type": "Ghost"}]})"),
                           engine.scene(), nullptr);
  engine::SetLogToStderr(true);
  EXPECT_TRUE(log.HasError("no template named Nope"));
  EXPECT_TRUE(log.HasError("unknown component type Ghost"));
  EXPECT_NE(engine.scene().Find("x"), nullptr);
}

}  // namespace
