// Broken layout files are refused when the folder loads, with one line naming the file, the
// place inside it and the fault; nothing aborts, overflows the stack or grows without end.
#include "engine/scene/Resources.h"

#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "tests/engine/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Builds a scene of depth objects named n, each the single child of the one before, with an
// unnamed empty object innermost. Nested(2) gives
// {"scene":[{"name":"n","children":[{"name":"n","children":[{}]}]}]}. The text is put together by
// loops, so a depth of 20000 costs this helper no stack; only the code that reads the result is
// put under strain.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name":"n","children":[)";
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "]}";
  return R"({"scene":[)" + text + "]}";
}

// Template T0 holds ten copies of T1, T1 ten of T2, ... : over a million objects from one
// short file; T1 alone stays below the limit.
std::string Exploding() {
  // T6 is a plain leaf, so T5 stands for 11 objects and T4 for 111. By the same sum T1 comes to
  // 111,111, under the limit of 200,000, and T0 to 1,111,111, over it. That is why the expected
  // message can name T0 and no other template.
  std::string templates;
  for (int level = 0; level < 6; ++level) {
    std::string children;
    for (int i = 0; i < 10; ++i)
      children += std::string(i ? "," : "") + R"({"template":"T)" + std::to_string(level + 1) + "\"}";
    // Every level ends with a comma because T6 is still to come; the line after the loop adds it
    // without one, which keeps the JSON valid. A syntax error here would make the file fail for
    // the wrong reason.
    templates += "\"T" + std::to_string(level) + R"(":{"children":[)" + children + "]},";
  }
  templates += R"("T6":{})";
  return R"({"templates":{)" + templates + "}}";
}

// One broken folder and the line it must produce. The name also becomes part of the test's name,
// so it has to be unique and made of characters allowed in an identifier.
struct LayoutCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // file name, text
  // Begins with the file name, because the test passes the whole text through dir.File() to put
  // the folder in front. It is matched as a substring, so it may stop early where the rest of the
  // line is not fixed.
  std::string expected;                                    // after "layout file <dir>/"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutCheckTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  engine::HeadlessDisplay display{10, 10};
  // Takes display in its initializer, so display must stay declared above it: members are
  // constructed in order of declaration.
  engine::Engine engine{display, "."};
  engine::CapturingSink log;
  TempDir dir;
};

TEST_P(LayoutCheckTest, RefusesTheFileWithThePlaceAndTheFault) {
  // Each stream is a temporary that is destroyed at the end of the statement, which flushes and
  // closes the file before LoadFolder reads it.
  for (const auto& [file, text] : GetParam().files) std::ofstream(dir.File(file)) << text;
  EXPECT_FALSE(engine.resources().LoadFolder(dir.path()));
  // Exactly one line: a fault must not set off further errors. It is an ASSERT because the next
  // check indexes the first line, which would be out of range if nothing was logged.
  ASSERT_EQ(log.errorLines().size(), 1u);
  EXPECT_THAT(log.errorLines()[0], HasSubstr("layout file " + dir.File(GetParam().expected)));
}

// The place is written as a path of keys and zero-based indexes, so /scene/0/children/0/name is
// the name of the first child of the first scene object. Type X is not registered in this test,
// yet the one expected line is about the shape of the JSON. 1e30 is a valid JSON number but fits
// no integer type, hence "found number" under "expected an integer". The case twenty thousand deep
// gives just the start of the place, which leaves open the level at which loading stops.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutCheckTest,
    ::testing::Values(
        LayoutCase{"SceneEntryNotAnObject",
                   {{"a.json", R"({"scene":[5]})"}},
                   "a.json: /scene/0: an object must be a JSON object, found number"},
        LayoutCase{"ActiveAsText",
                   {{"a.json", R"({"scene":[{"name":"x","active":"no"}]})"}},
                   "a.json: /scene/0/active: expected true or false, found string"},
        LayoutCase{"ComponentNotAnObject",
                   {{"a.json", R"({"scene":[{"components":[7]}]})"}},
                   "a.json: /scene/0/components/0: a component must be a JSON object, found number"},
        LayoutCase{"ComponentTypeNotAText",
                   {{"a.json", R"({"scene":[{"components":[{"type":5}]}]})"}},
                   "a.json: /scene/0/components/0/type: expected the component's type name"},
        LayoutCase{"FieldsNotAnObject",
                   {{"a.json", R"({"templates":{"Car":{"components":[{"type":"X","fields":3}]}}})"}},
                   "a.json: /templates/Car/components/0/fields: expected an object, found number"},
        LayoutCase{"EnabledAsNumber",
                   {{"a.json", R"({"scene":[{"components":[{"type":"X","enabled":1}]}]})"}},
                   "a.json: /scene/0/components/0/enabled: expected true or false, found number"},
        LayoutCase{"NameAsNumber",
                   {{"a.json", R"({"scene":[{"children":[{"name":5}]}]})"}},
                   "a.json: /scene/0/children/0/name: expected a text, found number"},
        LayoutCase{"TemplateAsNumber",
                   {{"a.json", R"({"scene":[{"template":5}]})"}},
                   "a.json: /scene/0/template: expected a text, found number"},
        LayoutCase{"LayerAsText",
                   {{"a.json", R"({"scene":[{"layer":"ui"}]})"}},
                   "a.json: /scene/0/layer: expected an integer, found string"},
        LayoutCase{"LayerTooLarge",
                   {{"a.json", R"({"scene":[{"layer":1e30}]})"}},
                   "a.json: /scene/0/layer: expected an integer, found number"},
        LayoutCase{"PositionAsText",
                   {{"a.json", R"({"scene":[{"position":"up"}]})"}},
                   "a.json: /scene/0/position: expected 2 or 3 numbers, found string"},
        LayoutCase{"ScaleWithAText",
                   {{"a.json", R"({"scene":[{"scale":[1,"x",1]}]})"}},
                   "a.json: /scene/0/scale: expected 2 or 3 numbers, found array"},
        LayoutCase{"ChildrenNotAnArray",
                   {{"a.json", R"({"scene":[{"children":{}}]})"}},
                   "a.json: /scene/0/children: expected an array, found object"},
        LayoutCase{"TemplatesAsArray",
                   {{"a.json", R"({"templates":[]})"}},
                   "a.json: /templates: expected an object, found array"},
        LayoutCase{"SceneAsObject",
                   {{"a.json", R"({"scene":{}})"}},
                   "a.json: /scene: expected an array, found object"},
        LayoutCase{"ChildrenTwentyThousandDeep", {{"a.json", Nested(20000)}}, "a.json: /scene/0/children/0/"},
        LayoutCase{"FieldValuesNestedDeep",
                   {{"a.json", R"({"scene":[{"components":[{"type":"X","fields":{"v":)" +
                                   std::string(5000, '[') + std::string(5000, ']') + "}}]}]}"}},
                   "a.json: /scene/0/components/0/fields: values nested deeper than 32"},
        LayoutCase{
            "TemplateThatContainsItself",
            {{"a.json", R"({"templates":{"Loop":{"children":[{"template":"Loop"},{"template":"Loop"}]}}})"}},
            "a.json: template Loop contains itself (Loop > Loop)"},
        LayoutCase{"TemplateThatExpandsToTooManyObjects",
                   {{"a.json", Exploding()}},
                   "a.json: template T0 stands for more than 200000 objects"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The loop runs through two files and through x, a plain object between B and A. The reported
// chain lists templates alone, so x does not appear in it.
TEST(LayoutCheck, TemplatesThatContainEachOtherAcrossFilesAreRefused) {
  engine::HeadlessDisplay display{10, 10};
  engine::Engine engine{display, "."};
  engine::CapturingSink log;
  TempDir dir;
  std::ofstream(dir.File("a.json")) << R"({"templates":{"A":{"children":[{"template":"B"}]}}})";
  std::ofstream(dir.File("b.json"))
      << R"({"templates":{"B":{"children":[{"name":"x","children":[{"template":"A"}]}]}}})";
  EXPECT_FALSE(engine.resources().LoadFolder(dir.path()));
  ASSERT_EQ(log.errorLines().size(), 1u);
  const std::string& line = log.errorLines()[0];
  // The loop can be entered at A or at B, and the file named follows the template where the search
  // began. Both lines are accepted, so the test does not depend on the order in which templates
  // are visited. The comparison is for the full line, not a part of it.
  const bool fromA = line == "layout file " + dir.File("a.json") + ": template A contains itself (A > B > A)";
  const bool fromB = line == "layout file " + dir.File("b.json") + ": template B contains itself (B > A > B)";
  EXPECT_TRUE(fromA || fromB) << line;
}

TEST(LayoutCheck, DeepButAllowedNestingStillLoadsAndBuilds) {
  engine::HeadlessDisplay display{10, 10};
  engine::Engine engine{display, "."};
  engine::CapturingSink log;
  TempDir dir;
  // Sixty named objects plus the empty innermost one must stay within the nesting limit that the
  // 20000-deep case breaks.
  std::ofstream(dir.File("a.json")) << Nested(60);
  ASSERT_TRUE(engine.resources().LoadFolder(dir.path()));
  // LoadFolder checks and keeps the descriptions; the objects come into the scene with this call,
  // so a recursion fault in building would show here.
  engine.resources().BuildScene(engine.scene());
  EXPECT_TRUE(log.errorLines().empty());
  // Starts with one n and adds 59 more, giving 60 segments, the path of the deepest named object.
  std::string path = "n";
  for (int i = 1; i < 60; ++i) path += "/n";
  EXPECT_NE(engine.scene().Find(path), nullptr);
}

TEST(LayoutCheck, ATemplateMadeByCodeThatContainsItselfIsBuiltOnceAndLogged) {
  engine::HeadlessDisplay display{10, 10};
  engine::Engine engine{display, "."};
  engine::CapturingSink log;
  // A template added by code does not pass through LoadFolder, so the build itself has to cope
  // with faults that a file would be refused for: a number as name, a layer out of range, a text
  // for active, malformed components and a loop.
  engine.resources().AddTemplate("Loop", nlohmann::json::parse(R"({"name":5,"layer":1e30,"active":"no",
        "children":[{"template":"Loop"},{"template":"Loop"},{"template":"Loop"}],
        "components":[7,{"type":5},{"type":"None","enabled":"x"}]})"));
  engine::GameObject* loop = engine.resources().Instantiate("Loop", engine.scene());
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->childCount(), 3u) << "each inner copy is refused and built empty";
  // The loop is cut one level down. The outer Loop gets its three children, and each child, being
  // Loop inside Loop, is left without children of its own instead of recursing.
  EXPECT_EQ(loop->child(0)->childCount(), 0u);
  EXPECT_TRUE(log.HasError("layout: template Loop contains itself; built empty"));
}

}  // namespace
