#pragma once
// The desktop stand-ins' own captions, in the game's language (the controller's languageid:
// 1 Chinese, otherwise English). They are ours, not the data's, so they live here.
#include <string_view>

enum class StandInText { RewardedVideo, PublisherVideo, Interstitial, StandIn, Close };

std::string_view StandInCaption(StandInText text);
