/*
 * Each write goes to the wrapped store first and is noted afterwards, either as a commit of its
 * own or, while the depth is above zero, in a list that the outermost end reports as one commit.
 */
#include "engine/store/AuditedStore.h"

#include "engine/store/ActionAudit.h"

namespace engine {

void AuditedStore::SetInt(std::string_view key, int32_t value) {
  inner_.SetInt(key, value);
  Wrote(key);
}

void AuditedStore::SetFloat(std::string_view key, float value) {
  inner_.SetFloat(key, value);
  Wrote(key);
}

void AuditedStore::SetString(std::string_view key, std::string_view value) {
  inner_.SetString(key, value);
  Wrote(key);
}

void AuditedStore::DeleteAll() {
  inner_.DeleteAll();
  Wrote("(every key erased)");
}

void AuditedStore::BeginTransaction() {
  inner_.BeginTransaction();
  ++depth_;
}

void AuditedStore::EndTransaction() {
  inner_.EndTransaction();
  // With two nested scopes that wrote a and b, the first end only lowers the depth to 1; the
  // second reports "{a b}".
  if (depth_ == 0 || --depth_ > 0 || transactionWrites_.empty()) return;
  ActionAudit::Committed("{" + transactionWrites_ + "}");
  transactionWrites_.clear();
  if (afterWrite_) afterWrite_(true);
}

void AuditedStore::Wrote(std::string_view what) {
  if (depth_ == 0) {
    ActionAudit::Committed(what);
  } else {
    if (!transactionWrites_.empty()) transactionWrites_ += " ";
    transactionWrites_ += what;
  }
  if (afterWrite_) afterWrite_(depth_ == 0);
}

}  // namespace engine
