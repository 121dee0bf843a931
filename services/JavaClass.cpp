/*
 * Checks the name once, against the bridge attached at construction, but looks up the current
 * bridge for each call, which may then refuse it.
 */
#include "services/JavaClass.h"

#include "services/JavaBridge.h"
#include "services/JavaException.h"

#include <utility>

JavaClass::JavaClass(std::string className) : name_(std::move(className)) {
  if (!JavaBridge::Current().HasClass(name_)) throw JavaException("ClassNotFoundException: " + name_);
}

void JavaClass::CallStatic(std::string_view method, std::span<const JavaValue> args) const {
  JavaBridge::Current().CallStatic(name_, method, args);
}
