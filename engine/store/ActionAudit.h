#pragma once
// Counts the store commits of each action the engine runs (a pointer event, a due timer, a
// tween's end, a collision, a component's frame or app hook), so a test run can catch an action
// stored in more than one commit: an app killed between them keeps half of it. Off unless a
// listener is set; then only the writes of an `AuditedStore` are counted.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class ActionAudit {
 public:
  // Hears of each action that committed more than once outside a transaction, when it ends:
  // the action (kind and object or method) and what each commit wrote. Empty: audit off.
  using Listener = std::function<void(const std::string& action, const std::string& commits)>;
  static void SetListener(Listener listener);
  static bool enabled() { return enabled_; }
  // One commit of the store, named by what it wrote; outside every action it is not counted.
  static void Committed(std::string_view what);
  // The innermost action running now ("pointer event on AddCar"); empty outside every action.
  static std::string_view Current();

 private:
  friend class ActionScope;
  static void Enter(std::string_view kind, std::string_view name);
  static void Leave();

  static inline bool enabled_ = false;
};

// The span of one action. Scopes nest; a commit counts for the innermost.
class ActionScope {
 public:
  ActionScope(std::string_view kind, std::string_view name) : on_(ActionAudit::enabled()) {
    if (on_) ActionAudit::Enter(kind, name);
  }
  ~ActionScope() {
    if (on_) ActionAudit::Leave();
  }
  ActionScope(const ActionScope&) = delete;
  ActionScope& operator=(const ActionScope&) = delete;

 private:
  bool on_;
};

}  // namespace engine
