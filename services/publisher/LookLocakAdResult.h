#pragma once
// The publisher SDK's answer when its own full-screen video ends: whether it was watched through.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace TallyhopSDK::Mode {

class LookLocakAdResult {
 public:
  // Fills a record from a JSON object: absent keys keep the defaults, unknown keys are
  // ignored; throws std::runtime_error for a value of the wrong type.
  static LookLocakAdResult FromJson(const nlohmann::json& object);

  bool isSuc = false;
  std::optional<std::string> msg;
  std::optional<std::string> video;

  bool& IsSuc() { return isSuc; }
  bool IsSuc() const { return isSuc; }
  std::optional<std::string>& Msg() { return msg; }
  const std::optional<std::string>& Msg() const { return msg; }
  std::optional<std::string>& Video() { return video; }
  const std::optional<std::string>& Video() const { return video; }
};

}  // namespace TallyhopSDK::Mode
