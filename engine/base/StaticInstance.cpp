#include "engine/base/StaticInstance.h"

namespace engine {

namespace {

// Built before the first instance registers, whatever the order of static set-up.
StaticInstanceBase*& Head() {
  static StaticInstanceBase* head = nullptr;
  return head;
}

}  // namespace

StaticInstanceBase::StaticInstanceBase() : next_(Head()) { Head() = this; }

StaticInstanceBase::~StaticInstanceBase() {
  for (StaticInstanceBase** link = &Head(); *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      return;
    }
  }
}

void StaticInstanceBase::ResetAll() {
  for (StaticInstanceBase* entry = Head(); entry; entry = entry->next_) entry->held_ = nullptr;
}

}  // namespace engine
