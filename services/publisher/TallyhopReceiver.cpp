#include "services/publisher/TallyhopReceiver.h"

#include "core/GameTables.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/publisher/SDKResponseHead.h"
#include "services/publisher/TallyhopAPI.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>
#include <vector>

namespace TallyhopSDK::API {
namespace {

constexpr std::string_view kTokenMask = "***";
// How much of a refused message reaches the log.
constexpr size_t kLoggedBytes = 256;

std::string_view Flag(bool value) { return value ? "True" : "False"; }

// The login JSON as it may be logged: the token's value masked, the rest as received.
std::string MaskedLoginJson(const std::string& text) {
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
  if (json.contains("token")) json["token"] = kTokenMask;
  return json.dump();
}

// Masks every "token": "..." in text that may not even parse, so an error line never carries one.
std::string MaskTokens(std::string text) {
  static constexpr std::string_view kKey = "\"token\"";
  size_t from = 0;
  while ((from = text.find(kKey, from)) != std::string::npos) {
    size_t at = text.find_first_not_of(" \t\r\n", from + kKey.size());
    from += kKey.size();
    if (at == std::string::npos || text[at] != ':') continue;
    at = text.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string::npos || text[at] != '"') continue;
    size_t end = at + 1;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    text.replace(at + 1, std::min(end, text.size()) - at - 1, kTokenMask);
    from = at + 1 + kTokenMask.size();
  }
  return text;
}

// A refused message is cut for the log, at a character boundary.
std::string ForLog(const std::string& msg) {
  if (msg.size() <= TallyhopReceiver::kMaxMessageBytes) return MaskTokens(msg);
  size_t cut = kLoggedBytes;
  while (cut > 0 && (static_cast<unsigned char>(msg[cut]) & 0xC0) == 0x80) --cut;
  return MaskTokens(msg.substr(0, cut)) + "...";
}

nlohmann::json ParseObject(const std::string& text) {
  nlohmann::json json = nlohmann::json::parse(text);
  if (!json.is_object()) throw std::runtime_error("the answer is not a JSON object");
  return json;
}

}  // namespace

TallyhopReceiver::TallyhopReceiver() {
  RegisterMessage("DoCallBack", [this](const std::string& msg) { DoCallBack(msg); });
  RegisterMessage("DoDebug", [this](const std::string& msg) { DoDebug(msg); });
}

TallyhopReceiver::~TallyhopReceiver() {
  if (instance == this) instance = nullptr;
}

TallyhopReceiver& TallyhopReceiver::GetORCreateReceiver() {
  if (!instance || instance->destroyed()) {
    engine::GameObject& object =
        engine::Engine::Current().scene().CreateObject(std::string(Callback_Object_Name));
    engine::LogInfo("create receive:" + object.name());
    instance = &object.AddComponent<TallyhopReceiver>();
  }
  return *instance;
}

void TallyhopReceiver::DoCallBack(const std::string& msg) {
  try {
    Dispatch(msg);
  } catch (const std::exception& e) {
    engine::LogError(std::string(e.what()) + "|" + ForLog(msg));
  }
}

void TallyhopReceiver::Dispatch(const std::string& msg) {
  if (msg.size() > kMaxMessageBytes) {
    throw std::runtime_error("message of " + std::to_string(msg.size()) + " bytes is over the limit");
  }
  const std::vector<std::string_view> pieces = SplitOn(msg, "|");
  const std::optional<int> code = ParseInt(pieces[0]);
  if (!code) throw std::runtime_error("the message code is not a number");
  if (pieces.size() < 2) throw std::runtime_error("the message has no separator");
  const std::string json(pieces[1]);

  switch (static_cast<SDKResponseHead>(*code)) {
    case SDKResponseHead::LoginRequest: {
      const Mode::LoginResult result = Mode::LoginResult::FromJson(ParseObject(json));
      engine::LogInfo(MaskedLoginJson(json));
      engine::LogError(std::string(Flag(result.isSuc)) + "|" + result.userId.value_or(""));
      TallyhopAPI::OnSDKInitCompleteCallBack.Invoke(result);
      break;
    }
    case SDKResponseHead::FullScreenAdsResult: {
      const Mode::LookLocakAdResult result = Mode::LookLocakAdResult::FromJson(ParseObject(json));
      engine::LogInfo(json);
      engine::LogError(std::string(Flag(result.isSuc)) + "|" + result.msg.value_or(""));
      TallyhopAPI::OnLookLocalAdEndCallBack.Invoke(result);
      break;
    }
    default:
      break;
  }
}

void TallyhopReceiver::DoDebug(const std::string& msg) { engine::LogInfo("android debug:" + msg); }

}  // namespace TallyhopSDK::API
