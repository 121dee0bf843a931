/*
 * Checks where a grid puts its children. A table of cases runs through one parameterised test that
 * builds the children, lets the grid lay itself out in its first frame and compares the positions
 * child by child. A separate test covers children added or shown after that first layout, which
 * need a call to Reposition.
 */
#include "engine/ui/UiGrid.h"

#include "UiTestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::UiGrid;
using engine::Vec2;

// One row of the table. The names and expected lists run in parallel, so they must be equally
// long.
struct GridCase {
  const char* what;
  UiGrid::Arrangement arrangement;
  int maxPerLine;
  bool hideInactive;
  bool sortByName;
  std::vector<std::string> names;  // a leading '-' makes the child hidden
  std::vector<Vec2> expected;      // per child, in tree order; hidden ones not placed are (9, 9)
};

class UiGridTest : public UiTestScene, public ::testing::WithParamInterface<GridCase> {};

TEST_P(UiGridTest, PlacesItsChildrenInCells) {
  const GridCase& c = GetParam();
  engine::GameObject& gridObject = scene.CreateObject("Grid", &uiObject);
  auto& grid = gridObject.AddComponent<UiGrid>();
  grid.cellWidth = 100;
  grid.cellHeight = 50;
  grid.arrangement = c.arrangement;
  grid.maxPerLine = c.maxPerLine;
  grid.hideInactive = c.hideInactive;
  grid.sortByName = c.sortByName;
  std::vector<engine::GameObject*> children;
  for (const std::string& name : c.names) {
    // Names must not be empty, since front() needs a first character.
    const bool hidden = name.front() == '-';
    engine::GameObject& child = scene.CreateObject(hidden ? name.substr(1) : name, &gridObject);
    // No cell starts at (9, 9), so a child still there was not placed. The z of 7 shows whether
    // the grid writes to an axis it should leave alone.
    child.transform().localPosition = {9, 9, 7};
    child.SetActive(!hidden);
    children.push_back(&child);
  }

  runner.RunFrames(1);  // lays out at its first frame
  for (size_t i = 0; i < children.size(); ++i) {
    const engine::Vec3 p = children[i]->transform().localPosition;
    EXPECT_EQ((Vec2{p.x, p.y}), c.expected[i]) << c.what << ": child " << i;
    EXPECT_EQ(p.z, 7) << "depth along z is left alone";
  }
  EXPECT_EQ(gridObject.child(0), children[0]) << "the tree order is never changed";
}

// Cells are 100 wide and 50 high, and y falls from line to line. In rows of two, the child with
// index 2 starts the second row at (0, -50); in columns of two it starts the second column at
// (100, 0). A limit of 0 means a single unbroken line. By name, "10" comes after "2", where a
// plain text order would put it first, so the children 10, 2, 1 land at -100, -50 and 0.
const GridCase kCases[] = {
    {"one row",
     UiGrid::Arrangement::Horizontal,
     0,
     true,
     false,
     {"0", "1", "2"},
     {{0, 0}, {100, 0}, {200, 0}}},
    {"rows of two",
     UiGrid::Arrangement::Horizontal,
     2,
     true,
     false,
     {"0", "1", "2"},
     {{0, 0}, {100, 0}, {0, -50}}},
    {"columns of two",
     UiGrid::Arrangement::Vertical,
     2,
     true,
     false,
     {"0", "1", "2"},
     {{0, 0}, {0, -50}, {100, 0}}},
    {"hidden take no cell",
     UiGrid::Arrangement::Horizontal,
     0,
     true,
     false,
     {"0", "-1", "2"},
     {{0, 0}, {9, 9}, {100, 0}}},
    {"hidden keep their cell",
     UiGrid::Arrangement::Horizontal,
     0,
     false,
     false,
     {"0", "-1", "2"},
     {{0, 0}, {100, 0}, {200, 0}}},
    {"natural name order",
     UiGrid::Arrangement::Vertical,
     0,
     true,
     true,
     {"10", "2", "1"},
     {{0, -100}, {0, -50}, {0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, UiGridTest, ::testing::ValuesIn(kCases));

class UiGridRepositionTest : public UiTestScene {};

TEST_F(UiGridRepositionTest, RepositionPlacesRowsAddedOrShownLater) {
  engine::GameObject& gridObject = scene.CreateObject("Grid", &uiObject);
  auto& grid = gridObject.AddComponent<UiGrid>();
  grid.cellHeight = 80;
  grid.arrangement = UiGrid::Arrangement::Vertical;
  engine::GameObject& first = scene.CreateObject("0", &gridObject);
  engine::GameObject& second = scene.CreateObject("1", &gridObject);
  second.SetActive(false);
  // Uses up the layout of the first frame while only the first child is showing.
  runner.RunFrames(1);

  engine::GameObject& third = scene.CreateObject("2", &gridObject);
  second.SetActive(true);
  // Takes effect at once, with no frame run in between. The rows land at 0, -80 and -160, in tree
  // order.
  grid.Reposition();
  EXPECT_EQ(first.transform().localPosition.y, 0);
  EXPECT_EQ(second.transform().localPosition.y, -80);
  EXPECT_EQ(third.transform().localPosition.y, -160);
}

}  // namespace
