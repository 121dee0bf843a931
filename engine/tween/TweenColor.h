#pragma once
// Changes the colour of the widget on its object.
#include "engine/tween/TweenOf.h"

namespace engine {

class TweenColor : public TweenOf<Color> {
 public:
  // Gets or adds the tween and plays it from the present colour to `to`.
  static TweenColor& Begin(GameObject& object, float seconds, Color to);
  // White when the object has no widget.
  Color Read() const override;

 protected:
  void Write(const Color& value) override;
};

}  // namespace engine
