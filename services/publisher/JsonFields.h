#pragma once
// Strict readers of one field of an SDK answer: an absent or null key leaves the field as it
// is, a value of the wrong type throws std::runtime_error naming the key.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TallyhopSDK::Mode {

void ReadField(const nlohmann::json& object, std::string_view key, bool& field);
void ReadField(const nlohmann::json& object, std::string_view key, int32_t& field);
void ReadField(const nlohmann::json& object, std::string_view key, std::optional<std::string>& field);

}  // namespace TallyhopSDK::Mode
