#pragma once
// The scene object that the publisher SDK's Java side sends its answers to: "code|json"
// messages become records for the subscribers of TallyhopAPI. Every message comes from
// outside, so a bad one is logged and dropped, never thrown past here.
#include "engine/base/StaticInstance.h"
#include "services/JavaMessageTarget.h"

#include <string>
#include <string_view>

namespace TallyhopSDK::API {

class TallyhopReceiver : public JavaMessageTarget {
 public:
  static constexpr std::string_view Callback_Object_Name = "TallyhopSDK_Callback_Object";
  // Longer messages are refused unread.
  static constexpr size_t kMaxMessageBytes = 64 * 1024;

  TallyhopReceiver();
  ~TallyhopReceiver() override;

  static TallyhopReceiver& getInstance() { return GetORCreateReceiver(); }
  // Creates the receiver object when there is none (or it was destroyed).
  static TallyhopReceiver& GetORCreateReceiver();

  void DoCallBack(const std::string& msg);
  void DoDebug(const std::string& msg);

 private:
  static inline engine::StaticInstance<TallyhopReceiver> instance;

  void Dispatch(const std::string& msg);
};

}  // namespace TallyhopSDK::API
