/*
 * Builds scene objects from JSON templates and checks what comes out: names, positions, component
 * fields, references between objects, and the errors logged for unknown names. The fixture
 * registers one component type and one template on a fresh engine, and the tests add further
 * templates and styles before they instantiate them. Wheel is the probe, since its fields show
 * which description supplied a value, whether a path reached the right object and whether that
 * happened before Awake. Later tests layer one description over another, either a template
 * extended by another or a style under a component's own fields, and in both the more specific
 * value wins.
 */
#include "engine/scene/Resources.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"

namespace {

// A component with a number and a reference set by the layout.
class Wheel : public engine::Component {
 public:
  float speed = 0;
  // Points at an object of the scene and does not own it.
  engine::GameObject* hub = nullptr;
  bool hubSeenAtAwake = false;
  // Speed falls back to 1 when the layout gives none. The hub is written as a path and looked up
  // from the object that carries the component, so "../Hub" on Front means its sibling Hub.
  void LoadFields(const engine::LayoutFields& f) override {
    speed = f.Float("speed", 1.0f);
    hub = f.Object("hub");
  }
  // Keeps what was known at this moment, because a check made after the build could not tell a hub
  // set before Awake from one set later.
  void Awake() override { hubSeenAtAwake = hub != nullptr; }
};

class ResourcesTest : public ::testing::Test {
 protected:
  // The members declared below are already constructed when this body runs. Registering Wheel here
  // lets every test build templates that name the type.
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
  // The description says "ignored"; the root of a copy takes the name of the template instead.
  EXPECT_EQ(car->name(), "Car");
  EXPECT_EQ(car->transform().localPosition, (engine::Vec3{1, 2, 3}));
  engine::GameObject* front = car->Find("Front");
  ASSERT_NE(front, nullptr);
  EXPECT_FALSE(front->activeSelf());

  auto* wheel = front->GetComponent<Wheel>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_FLOAT_EQ(wheel->speed, 4.5f);
  EXPECT_EQ(wheel->hub, car->Find("Hub"));
  // Front is inactive itself, yet Awake has run on its component.
  EXPECT_TRUE(wheel->hubSeenAtAwake) << "fields are read before the component is created";
}

TEST_F(ResourcesTest, EveryCopyIsANewObjectFromTheSameDescription) {
  engine::GameObject* a = engine.resources().Instantiate("Car", engine.scene());
  engine::GameObject* b = engine.resources().Instantiate("Car", engine.scene());
  ASSERT_NE(a, b);
  // Paths are resolved anew inside each copy. A pointer kept from the first build would lead to
  // the Hub of a.
  EXPECT_EQ(b->Find("Front")->GetComponent<Wheel>()->hub, b->Find("Hub"));
}

TEST_F(ResourcesTest, UnknownTemplatesAndTypesAreLoggedNotFatal) {
  // Keeps the expected errors out of the test output; the sink still records them. Nothing between
  // here and the switch back may leave the test early, or later tests would run with stderr off.
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  EXPECT_EQ(engine.resources().Instantiate("Nope", engine.scene()), nullptr);
  // Without a parent the object goes to the top of the scene, where Find("x") meets it below. The
  // unknown component is dropped, but its object is still built.
  engine.resources().Build(nlohmann::json::parse(R"({"name": "x", "components": [{"type": "Ghost"}]})"),
                           engine.scene(), nullptr);
  engine::SetLogToStderr(true);
  EXPECT_TRUE(log.HasError("no template named Nope"));
  EXPECT_TRUE(log.HasError("unknown component type Ghost"));
  EXPECT_NE(engine.scene().Find("x"), nullptr);
}

}  // namespace

namespace {

// A base with a body, extended by a node that adds a component, sets a field over the base's,
// adds a child to the body and a child of a new name after the base's own.
TEST_F(ResourcesTest, ANodeExtendsItsTemplateByComponentsAndChildrenByName) {
  engine.resources().AddTemplate("Base", nlohmann::json::parse(R"({
    "components": [{"type": "Wheel", "fields": {"speed": 2, "hub": "Body"}}],
    "children": [{"name": "Dimmer"}, {"name": "Body", "position": [0, 5, 0], "children": [{"name": "Frame"}]}]})"));
  // Body exists in Base, so the two descriptions are merged and Body keeps its place after Dimmer;
  // Extra matches nothing and goes last. The first Wheel is laid over the one in Base, while the
  // second has no partner left and becomes a new component.
  engine.resources().AddTemplate("Gift", nlohmann::json::parse(R"({
    "template": "Base",
    "components": [{"type": "Wheel", "fields": {"speed": 7}}, {"type": "Wheel", "fields": {"hub": "Body/Ok"}}],
    "children": [{"name": "Body", "position": [0, 60, 0], "children": [{"name": "Ok"}]}, {"name": "Extra"}]})"));
  engine::GameObject* gift = engine.resources().Instantiate("Gift", engine.scene());
  ASSERT_NE(gift, nullptr);
  ASSERT_EQ(gift->childCount(), 3u);
  EXPECT_EQ(gift->child(0)->name(), "Dimmer");
  EXPECT_EQ(gift->child(1)->name(), "Body");
  EXPECT_EQ(gift->child(2)->name(), "Extra");
  engine::GameObject* body = gift->child(1);
  EXPECT_EQ(body->transform().localPosition, (engine::Vec3{0, 60, 0})) << "the node's own values win";
  ASSERT_EQ(body->childCount(), 2u);
  EXPECT_EQ(body->child(0)->name(), "Frame");
  EXPECT_EQ(body->child(1)->name(), "Ok");

  std::vector<Wheel*> wheels;
  gift->GetComponents(wheels);
  ASSERT_EQ(wheels.size(), 2u) << "a second component of the same type is added";
  EXPECT_FLOAT_EQ(wheels[0]->speed, 7.0f) << "the first sets its field over the base's";
  EXPECT_EQ(wheels[0]->hub, body) << "and keeps the base's other fields";
  // Ok is a child that Gift itself adds, so references are resolved against the merged tree and
  // not against Base alone.
  EXPECT_EQ(wheels[1]->hub, body->child(1));

  // Ok comes from the extension and is not in Base, so copying it needs the merged description.
  engine::GameObject* copy = engine.resources().Clone(*body->child(1), engine.scene(), body);
  ASSERT_NE(copy, nullptr) << "objects of an extended template can be copied";
  EXPECT_EQ(copy->name(), "Ok");
}

TEST_F(ResourcesTest, ReplacingATemplateChangesWhatItsExtensionsBuild) {
  engine.resources().AddTemplate("Base", nlohmann::json::parse(R"({"children": [{"name": "Old"}]})"));
  engine.resources().AddTemplate(
      "Gift", nlohmann::json::parse(R"({"template": "Base", "children": [{"name": "Own"}]})"));
  engine::GameObject* first = engine.resources().Instantiate("Gift", engine.scene());
  // Gift is not added again. The second copy must still get New from the replaced Base, so a
  // merged form of Gift kept from the first build may not be reused.
  engine.resources().AddTemplate("Base", nlohmann::json::parse(R"({"children": [{"name": "New"}]})"));
  engine::GameObject* second = engine.resources().Instantiate("Gift", engine.scene());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->FindChild("New"), nullptr);
  EXPECT_EQ(second->FindChild("Old"), nullptr);
  // The source object was built from the earlier Base and must not depend on that description
  // still being registered.
  EXPECT_NE(engine.resources().Clone(*first->FindChild("Own"), engine.scene(), first), nullptr)
      << "objects built before the change still copy";
}

TEST_F(ResourcesTest, AComponentTakesItsTextStyleUnderItsOwnFields) {
  engine::CapturingSink log;
  // The path in the style is looked up from the component that uses it, so A and B both reach the
  // Hub of their own Kart.
  engine.resources().AddStyle("quick", nlohmann::json::parse(R"({"speed": 9, "hub": "../Hub"})"));
  engine.resources().AddTemplate("Kart", nlohmann::json::parse(R"({
    "children": [{"name": "Hub"},
      {"name": "A", "components": [{"type": "Wheel", "fields": {"textStyle": "quick"}}]},
      {"name": "B", "components": [{"type": "Wheel", "fields": {"textStyle": "quick", "speed": 3}}]},
      {"name": "C", "components": [{"type": "Wheel", "fields": {"textStyle": "none", "speed": 5}}]}]})"));
  engine::GameObject* kart = engine.resources().Instantiate("Kart", engine.scene());
  ASSERT_NE(kart, nullptr);
  // FindChild is used without a null check, so the names passed in must be those of children in
  // the template above.
  const auto wheel = [&](const char* name) { return kart->FindChild(name)->GetComponent<Wheel>(); };
  EXPECT_FLOAT_EQ(wheel("A")->speed, 9.0f);
  EXPECT_EQ(wheel("A")->hub, kart->FindChild("Hub"));
  EXPECT_FLOAT_EQ(wheel("B")->speed, 3.0f) << "the component's own value wins";
  EXPECT_EQ(wheel("B")->hub, kart->FindChild("Hub"));
  EXPECT_FLOAT_EQ(wheel("C")->speed, 5.0f);
  // The text stops after "on " because the description of the object that follows is not part of
  // this check.
  EXPECT_TRUE(log.HasError("layout: unknown style none on ")) << "logged, and the fields used as they are";
}

}  // namespace
