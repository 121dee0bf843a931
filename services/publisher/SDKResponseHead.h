#pragma once
// The codes that open the publisher SDK's answer messages ("code|json").
namespace TallyhopSDK::API {

enum class SDKResponseHead { LoginRequest = 0, FullScreenAdsResult = 1 };

}  // namespace TallyhopSDK::API
