#pragma once
// The publisher SDK's answer to its start-up and login: who is signed in, with which token.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace TallyhopSDK::Mode {

class LoginResult {
 public:
  // Fills a record from a JSON object: absent keys keep the defaults, unknown keys are
  // ignored; throws std::runtime_error for a value of the wrong type.
  static LoginResult FromJson(const nlohmann::json& object);

  bool isSuc = false;
  std::optional<std::string> userId;
  std::optional<std::string> userName;
  std::optional<std::string> token;
  int32_t provider = 0;
  std::optional<std::string> platform;
  std::optional<std::string> extension;
  std::optional<std::string> msg;

  bool& IsSuc() { return isSuc; }
  bool IsSuc() const { return isSuc; }
  std::optional<std::string>& UserId() { return userId; }
  const std::optional<std::string>& UserId() const { return userId; }
  std::optional<std::string>& UserName() { return userName; }
  const std::optional<std::string>& UserName() const { return userName; }
  std::optional<std::string>& Token() { return token; }
  const std::optional<std::string>& Token() const { return token; }
  int32_t& Provider() { return provider; }
  int32_t Provider() const { return provider; }
  std::optional<std::string>& Platform() { return platform; }
  const std::optional<std::string>& Platform() const { return platform; }
  std::optional<std::string>& Extension() { return extension; }
  const std::optional<std::string>& Extension() const { return extension; }
  std::optional<std::string>& Msg() { return msg; }
  const std::optional<std::string>& Msg() const { return msg; }
};

}  // namespace TallyhopSDK::Mode
