#pragma once
// Marks a child of the UI root as a screen: the depths of the widgets below it count within
// the screen, and screens stack in the order of the root's children, the later on top.
#include "engine/scene/Component.h"

namespace engine {

class UiScreen : public Component {
 public:
  // False while the screen is drawn but out of play (a pop-up shrinking shut): the pointer
  // passes through its full-screen widgets (dimmers) to the screens below, and a tap on its
  // other widgets lands on nothing.
  bool takesPointer = true;
};

}  // namespace engine
