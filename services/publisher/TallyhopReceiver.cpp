#include "services/publisher/TallyhopReceiver.h"

#include "core/GameTables.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "services/publisher/SDKResponseHead.h"
#include "services/publisher/TallyhopAPI.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace TallyhopSDK::API {
namespace {

constexpr std::string_view kTokenMask = "***";
// Nesting deeper than this is not looked into, so such a body is never logged.
constexpr int kMaxMaskDepth = 32;

std::string_view Flag(bool value) { return value ? "True" : "False"; }

bool MentionsToken(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "\u0074oken" spells the key once read, so any escape counts as a mention too.
  return lower.find("token") != std::string::npos || lower.find("\\u") != std::string::npos;
}

bool IsTokenKey(std::string_view key) {
  std::string lower(key);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("token") != std::string::npos;
}

bool MaskValue(nlohmann::ordered_json& json, int depth);

// A text value may itself be JSON (the login's `extension`): masked inside, by field. Text that
// can't be read that way but mentions a token is masked whole.
bool MaskText(std::string& text, int depth) {
  if (text.find_first_of("{[") != std::string::npos) {
    nlohmann::ordered_json inner = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!inner.is_discarded() && inner.is_structured()) {
      if (!MaskValue(inner, depth + 1)) return false;
      text = inner.dump();
      return true;
    }
  }
  if (MentionsToken(text)) text = kTokenMask;
  return true;
}

// Replaces the value of every key that names a token, at any depth. False when the value nests
// too deep to be looked through.
bool MaskValue(nlohmann::ordered_json& json, int depth) {
  if (depth > kMaxMaskDepth) return false;
  if (json.is_object()) {
    for (auto& [key, value] : json.items()) {
      if (IsTokenKey(key)) {
        value = kTokenMask;
      } else if (!MaskValue(value, depth + 1)) {
        return false;
      }
    }
  } else if (json.is_array()) {
    for (auto& value : json) {
      if (!MaskValue(value, depth + 1)) return false;
    }
  } else if (json.is_string()) {
    return MaskText(json.get_ref<std::string&>(), depth);
  }
  return true;
}

// The text as it may be logged, or nullopt when it can't be shown safely.
std::optional<std::string> MaskedJson(const std::string& text) {
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded() || !MaskValue(json, 0)) return std::nullopt;
  return json.dump();
}

// A message that is refused before its JSON could be read: its code and size, never its body.
struct Refused {
  std::string reason;
};

std::string CodeText(std::string_view piece) {
  const std::optional<int> code = ParseInt(piece);
  return code ? std::to_string(*code) : std::string("?");
}

nlohmann::json ParseObject(const std::string& text) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) throw Refused{"the JSON cannot be read"};
  if (!json.is_object()) throw Refused{"the answer is not a JSON object"};
  return json;
}

}  // namespace

TallyhopReceiver::TallyhopReceiver() {
  RegisterMessage("DoCallBack", [this](const std::string& msg) { DoCallBack(msg); });
  RegisterMessage("DoDebug", [this](const std::string& msg) { DoDebug(msg); });
}

TallyhopReceiver::~TallyhopReceiver() { instance.Release(this); }

TallyhopReceiver& TallyhopReceiver::GetORCreateReceiver() {
  if (!instance || instance->destroyed()) {
    engine::GameObject& object =
        engine::Engine::Current().scene().CreateObject(std::string(Callback_Object_Name));
    object.SetHidden(true);
    engine::LogInfo("create receive:" + object.name());
    instance.Claim(&object.AddComponent<TallyhopReceiver>());
  }
  return *instance;
}

void TallyhopReceiver::DoCallBack(const std::string& msg) {
  // The code is what comes before the first "|"; the JSON may contain "|" itself.
  const size_t bar = msg.find('|');
  const std::string_view codePiece = std::string_view(msg).substr(0, bar);
  try {
    Dispatch(msg);
  } catch (const Refused& refused) {
    engine::LogError("publisher message refused (code " + CodeText(codePiece) + ", " +
                     std::to_string(msg.size()) + " bytes): " + refused.reason);
  } catch (const std::exception& e) {
    // The JSON was read, so it is shown, with its token masked.
    const std::optional<std::string> shown =
        bar == std::string::npos ? std::nullopt : MaskedJson(msg.substr(bar + 1));
    engine::LogError(std::string(e.what()) + "|" + CodeText(codePiece) + "|" +
                     shown.value_or("(" + std::to_string(msg.size()) + " bytes)"));
  }
}

void TallyhopReceiver::Dispatch(const std::string& msg) {
  if (msg.size() > kMaxMessageBytes) throw Refused{"over the limit of " + std::to_string(kMaxMessageBytes)};
  const size_t bar = msg.find('|');
  const std::optional<int> code = ParseInt(std::string_view(msg).substr(0, bar));
  if (!code) throw Refused{"the message code is not a number"};
  if (bar == std::string::npos) throw Refused{"the message has no separator"};
  const std::string json = msg.substr(bar + 1);

  switch (static_cast<SDKResponseHead>(*code)) {
    case SDKResponseHead::LoginRequest: {
      const nlohmann::json object = ParseObject(json);
      const std::optional<std::string> shown = MaskedJson(json);
      if (!shown) throw Refused{"the JSON nests too deep to be shown"};
      const Mode::LoginResult result = Mode::LoginResult::FromJson(object);
      engine::LogInfo(*shown);
      engine::LogError(std::string(Flag(result.isSuc)) + "|" + result.userId.value_or(""));
      TallyhopAPI::OnSDKInitCompleteCallBack.Invoke(result);
      break;
    }
    case SDKResponseHead::FullScreenAdsResult: {
      const nlohmann::json object = ParseObject(json);
      const std::optional<std::string> shown = MaskedJson(json);
      if (!shown) throw Refused{"the JSON nests too deep to be shown"};
      const Mode::LookLocakAdResult result = Mode::LookLocakAdResult::FromJson(object);
      std::string resultMsg = result.msg.value_or("");
      MaskText(resultMsg, 0);
      engine::LogInfo(*shown);
      engine::LogError(std::string(Flag(result.isSuc)) + "|" + resultMsg);
      TallyhopAPI::OnLookLocalAdEndCallBack.Invoke(result);
      break;
    }
    default:
      break;
  }
}

// Debug text from the Java side may quote a login answer: JSON in it is masked by field, and
// text that mentions a token but can't be read is logged by its size only.
void TallyhopReceiver::DoDebug(const std::string& msg) {
  const size_t open = msg.find_first_of("{[");
  const size_t close = msg.find_last_of("}]");
  if (open != std::string::npos && close != std::string::npos && close > open) {
    const std::string before = msg.substr(0, open), after = msg.substr(close + 1);
    const std::optional<std::string> shown = MaskedJson(msg.substr(open, close - open + 1));
    if (shown && !MentionsToken(before) && !MentionsToken(after)) {
      engine::LogInfo("android debug:" + before + *shown + after);
      return;
    }
  }
  if (MentionsToken(msg)) {
    engine::LogInfo("android debug:(" + std::to_string(msg.size()) +
                    " bytes, not shown: it mentions a token)");
    return;
  }
  engine::LogInfo("android debug:" + msg);
}

}  // namespace TallyhopSDK::API
