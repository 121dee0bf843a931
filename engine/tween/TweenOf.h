#pragma once
// The part every tween shares that depends on the type of value it moves: the two end values,
// reading them from a layout, and Begin, which gets or adds the tween on an object and
// plays it from the present value to a new one.
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutValues.h"
#include "engine/tween/Tween.h"

namespace engine {

template <class T>
class TweenOf : public Tween {
 public:
  T from{};
  T to{};

  // The value the tween drives, as it is now.
  virtual T Read() const = 0;

  // "from" and "to" besides the common fields.
  void LoadFields(const LayoutFields& fields) override {
    Tween::LoadFields(fields);
    from = ReadValue(fields, "from", from);
    to = ReadValue(fields, "to", to);
  }

 protected:
  virtual void Write(const T& value) = 0;
  void Apply(float t) override { Write(Interpolate(from, to, t)); }

  template <class Derived>
  static Derived& BeginOn(GameObject& object, float seconds, const T& target) {
    Derived* tween = object.GetComponent<Derived>();
    if (!tween) tween = &object.AddComponent<Derived>();
    tween->from = tween->Read();
    tween->to = target;
    tween->duration = seconds;
    tween->PlayForward();
    tween->ResetToBeginning();
    return *tween;
  }

 private:
  static Vec3 Interpolate(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
  static Color Interpolate(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

  Vec3 ReadValue(const LayoutFields& f, std::string_view key, Vec3 def) const { return f.Vector(key, def); }
  float ReadValue(const LayoutFields& f, std::string_view key, float def) const { return f.Float(key, def); }
  Color ReadValue(const LayoutFields& f, std::string_view key, const Color& def) const {
    return LayoutValues(f, gameObject()).ReadColor(key, def);
  }
};

}  // namespace engine
