/*
 * Keeps the shared instance in a function-local static, which C++ initialises once even when
 * threads race.
 */
#include "services/AdManager.h"

AdManager& AdManager::instance() {
  static AdManager manager;
  return manager;
}
