/*
 * Running actions form a stack in file-level state: each commit is tallied on the top entry, and
 * an entry holding two or more is reported as it is popped.
 */
#include "engine/store/ActionAudit.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

struct OpenAction {
  std::string name;
  int commits = 0;
  std::string what;
};

ActionAudit::Listener listener;
std::vector<OpenAction> open;

}  // namespace

void ActionAudit::SetListener(Listener newListener) {
  listener = std::move(newListener);
  enabled_ = static_cast<bool>(listener);
  open.clear();
}

void ActionAudit::Committed(std::string_view what) {
  if (open.empty()) return;
  OpenAction& action = open.back();
  // Commits of "a" and then "b" leave the count at 2 and the text "a, b".
  if (action.commits++ > 0) action.what += ", ";
  action.what += what;
}

std::string_view ActionAudit::Current() { return open.empty() ? std::string_view() : open.back().name; }

void ActionAudit::Enter(std::string_view kind, std::string_view name) {
  OpenAction& action = open.emplace_back();
  action.name.append(kind).append(" ").append(name);
}

void ActionAudit::Leave() {
  // The listener may have been changed inside the action: nothing is left to close then.
  if (open.empty()) return;
  // Popped before the listener runs, so Current() there already names the enclosing action.
  OpenAction action = std::move(open.back());
  open.pop_back();
  if (action.commits > 1 && listener) listener(action.name, action.what);
}

}  // namespace engine
