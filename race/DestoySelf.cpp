/*
 * Init's Invoke finds the recycling by the name registered in the constructor.
 */
#include "race/DestoySelf.h"

#include "core/ObjectPool.h"

DestoySelf::DestoySelf() {
  RegisterMethod("RecycleObj", [this] { ObjectPool::GetInstance().RecycleObj(&gameObject()); });
}

void DestoySelf::Init() { Invoke("RecycleObj", 1.0f); }
