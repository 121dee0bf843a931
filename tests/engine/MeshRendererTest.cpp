/*
 * Builds MeshRenderer components from JSON layouts and from code, then checks the mesh, colours,
 * logged errors and the list of live renderers. Build goes the same way as a layout: a template is
 * added to the resources, instantiated into the scene, and its component looked up. The mesh
 * library and the renderer list are shared by the whole process, so tests clear the one and count
 * relative to the other.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/TestMeshes.h"
#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// The constructor body runs once the members exist, so the engine is ready for registration. The
// member named engine does not hide the namespace, since a name before :: is looked up only among
// namespaces and types.
class MeshRendererTest : public ::testing::Test {
 protected:
  MeshRendererTest() {
    engine::SetLogToStderr(false);
    engine::MeshLibrary::Instance().Add("crate", testmesh::Cube(0.5f, {1, 1, 1, 1}));
    engine.components().Register<engine::MeshRenderer>("MeshRenderer");
  }
  ~MeshRendererTest() override {
    engine::MeshLibrary::Instance().Clear();
    engine::SetLogToStderr(true);
  }

  // Takes the component's fields as JSON text, which must parse or nlohmann throws. Returns null
  // if nothing was instantiated; the scene's object keeps the component.
  engine::MeshRenderer* Build(const char* fields) {
    engine.resources().AddTemplate(
        "Thing", {{"name", "Thing"},
                  {"components", {{{"type", "MeshRenderer"}, {"fields", nlohmann::json::parse(fields)}}}}});
    engine::GameObject* thing = engine.resources().Instantiate("Thing", engine.scene());
    return thing ? thing->GetComponent<engine::MeshRenderer>() : nullptr;
  }

  engine::CapturingSink log;
  engine::HeadlessDisplay display{10, 10};
  engine::Engine engine{display, "."};
};

TEST_F(MeshRendererTest, TakesItsMeshByNameAndItsColoursFromTheLayout) {
  engine::MeshRenderer* r = Build(R"({"mesh": "crate", "tint": "#FF000080", "color": [0, 1, 0]})");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh(), engine::MeshLibrary::Instance().Find("crate").get());
  // The last two hex digits are alpha: 80 is 128 of 255. The three-number colour below has none
  // and becomes opaque.
  EXPECT_EQ(r->tint, engine::Color::FromRgb(0xFF0000, 128 / 255.0f));
  ASSERT_TRUE(r->colorOverride);
  EXPECT_EQ(*r->colorOverride, (engine::Color{0, 1, 0, 1}));
  EXPECT_TRUE(log.errorLines().empty());
}

TEST_F(MeshRendererTest, AnUnknownMeshShowsNothingAndSaysSo) {
  engine::MeshRenderer* r = Build(R"({"mesh": "nothing"})");
  // A bad mesh name must not cost the object its component; it only stays without a mesh.
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh(), nullptr);
  EXPECT_FALSE(r->colorOverride);
  EXPECT_TRUE(log.HasError("no mesh named \"nothing\""));
}

TEST_F(MeshRendererTest, EveryLiveRendererIsListedOnce) {
  const size_t before = engine::MeshRenderer::all().size();
  engine::GameObject& a = engine.scene().CreateObject("A");
  auto& first = a.AddComponent<engine::MeshRenderer>();
  auto& second = engine.scene().CreateObject("B").AddComponent<engine::MeshRenderer>();
  auto& third = engine.scene().CreateObject("C").AddComponent<engine::MeshRenderer>();
  engine.scene().Destroy(&a);
  engine.scene().FlushDestroyed();
  const auto& all = engine::MeshRenderer::all();
  EXPECT_EQ(all.size(), before + 2);
  // The first renderer is gone by now, so its address is only compared, never read through.
  EXPECT_EQ(std::count(all.begin(), all.end(), &first), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), &second), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), &third), 1);
}

}  // namespace
