/*
 * Reads optional JSON fields into existing variables. A missing or null field leaves the variable
 * as it was, so its earlier value acts as the default; a wrong type throws before anything is
 * assigned.
 */
#include "services/publisher/JsonFields.h"

#include <limits>
#include <stdexcept>

namespace TallyhopSDK::Mode {
namespace {

// The value under `key`, or nullptr when there is nothing to read.
const nlohmann::json* Find(const nlohmann::json& object, std::string_view key) {
  // For a value that is not a JSON object find also returns end(), so it reads as having no
  // fields.
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] void WrongType(std::string_view key, std::string_view expected) {
  throw std::runtime_error("field " + std::string(key) + " is not " + std::string(expected));
}

}  // namespace

void ReadField(const nlohmann::json& object, std::string_view key, bool& field) {
  const nlohmann::json* value = Find(object, key);
  if (!value) return;
  if (!value->is_boolean()) WrongType(key, "a boolean");
  field = value->get<bool>();
}

void ReadField(const nlohmann::json& object, std::string_view key, int32_t& field) {
  const nlohmann::json* value = Find(object, key);
  if (!value) return;
  // Unsigned values go first, because is_number_integer accepts them too. Read as int64_t,
  // 18446744073709551615 would turn into -1 and pass the range check below.
  if (value->is_number_unsigned()) {
    const auto n = value->get<uint64_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) WrongType(key, "a 32-bit integer");
    field = static_cast<int32_t>(n);
    return;
  }
  // A number written with a fraction, even 3.0, is refused here.
  if (!value->is_number_integer()) WrongType(key, "an integer");
  const auto n = value->get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
    WrongType(key, "a 32-bit integer");
  }
  field = static_cast<int32_t>(n);
}

void ReadField(const nlohmann::json& object, std::string_view key, std::optional<std::string>& field) {
  const nlohmann::json* value = Find(object, key);
  if (!value) return;
  if (!value->is_string()) WrongType(key, "a string");
  field = value->get<std::string>();
}

}  // namespace TallyhopSDK::Mode
