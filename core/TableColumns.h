#pragma once
// The columns of the ten data tables, named once. Readers and the data checker use these
// names, never bare numbers. Column 0 is a row's key, except in Config and Basic, whose one
// row is all settings. Columns no one reads have no name (wheel and Challenge: none read).
// The namespaces carry a `Col` suffix because `Car` and `Language` already name classes.
#include <array>
#include <cstddef>

inline constexpr size_t kKeyColumn = 0;

// Level: one row per road segment of a level.
namespace LevelCol {
inline constexpr size_t crossCounts = 1;  // "_"-joined choices for the segment's number of crossroads
inline constexpr size_t carGroups = 2;    // "_"-joined CarGroup keys to pick from for each crossroad
}  // namespace LevelCol

// Car: one traffic car.
namespace CarCol {
inline constexpr size_t model = 1;  // n of the pooled model "NPC_" + n
inline constexpr size_t speed = 2;  // world units per second
}  // namespace CarCol

// CarGroup: the traffic set-up of one crossroad.
namespace CarGroupCol {
inline constexpr size_t firstPairCar = 1;   // Car key, 0 = no pair
inline constexpr size_t firstGap = 2;       // convoy gap between the lane's first and second car
inline constexpr size_t secondPairCar = 3;  // Car key, 0 = no pair
inline constexpr size_t secondGap = 4;      // convoy gap between the second and third car
inline constexpr size_t thirdPairCar = 5;   // Car key, 0 = no pair
inline constexpr size_t unusedFloat = 6;    // read as a float, then ignored
inline constexpr size_t waitTime = 7;       // B lane's start after the A lead reaches its end (s)
inline constexpr size_t cycleTime = 8;      // pause at a lane start between two passes (s)
inline constexpr std::array<size_t, 3> pairCars = {firstPairCar, secondPairCar, thirdPairCar};
}  // namespace CarGroupCol

// Shop (tab-separated): one car level.
namespace ShopCol {
inline constexpr size_t carName = 1;           // shown on the car-upgrade panel
inline constexpr size_t payout = 2;            // gold of one payout of a parked car
inline constexpr size_t goldPerSecond = 3;     // payout interval = payout / goldPerSecond
inline constexpr size_t goldPrice = 4;         // base gold price
inline constexpr size_t goldPriceGrowth = 5;   // gold price factor per purchase
inline constexpr size_t diamondPrice = 6;      // base diamond price
inline constexpr size_t diamondPriceStep = 7;  // diamond price added per purchase
inline constexpr size_t topBuyableLevel = 8;   // of the highest car's row: top level buyable with gold
inline constexpr size_t shopLevels = 9;        // of the highest car's row: "、"-joined levels
inline constexpr size_t sellGold = 10;         // paid when a car of this level is sold
inline constexpr size_t newCarReward = 11;     // gold when this level is reached the first time
inline constexpr size_t speedBonus = 12;       // race speed bonus such as "20%"
inline constexpr size_t modelHeight = 13;      // height of the car's model on the main screen
inline constexpr size_t blowVariant = 16;      // child of the race car's blowObj to show
inline constexpr size_t powerVariant = 17;     // child of the race car's powerObj to show
}  // namespace ShopCol

// Config: the one settings row.
namespace ConfigCol {
inline constexpr size_t startGold = 0;          // gold at the very first start
inline constexpr size_t offlineCapMinutes = 1;  // offline earnings cap; also the full-earnings reminder
inline constexpr size_t offlineMinMinutes = 2;  // minimum time away before offline earnings
inline constexpr size_t winRewardSeconds = 3;   // race win reward, in seconds of garage income
inline constexpr size_t unread4 = 4;
inline constexpr size_t boostFreeButton = 5;  // read by the boost panel's free button, no effect
inline constexpr size_t unread6 = 6;
inline constexpr size_t unread7 = 7;
inline constexpr size_t giftDropSeconds = 8;  // between gift drops on the main screen
inline constexpr size_t sprintSeconds = 9;    // base sprint time of the race car
}  // namespace ConfigCol

// City: one per level.
namespace CityCol {
inline constexpr size_t city = 1;                         // c; the city's name is Language text 3000 + c
inline constexpr size_t firstGroundColour = 2;            // "#RRGGBB": first part of a ground tile, the plane
inline constexpr size_t secondGroundColour = 3;           // "#RRGGBB": second part of a ground tile
inline constexpr size_t flagSprite = secondGroundColour;  // the same text names the flag's sprite
inline constexpr size_t nameOutline = 4;                  // "#RRGGBB": outline of the city name
inline constexpr size_t titleSprite = 5;                  // level title background on the race screen
inline constexpr size_t cashCard = 6;                     // "1": a cash card can be won in this level
}  // namespace CityCol

// Language: the text column is the controller's `languageid`.
namespace LanguageCol {
inline constexpr int chinese = 1;
inline constexpr int english = 2;
}  // namespace LanguageCol

// Basic: the one settings row.
namespace BasicCol {
inline constexpr size_t airDropWaitSeconds = 0;  // until the air drop is shown
inline constexpr size_t airDropStaySeconds = 1;  // how long it stays visible
inline constexpr size_t airDropRewardHours = 2;  // its reward, in hours of garage income
inline constexpr size_t buyCarAdLimit = 3;       // every so many cars bought, the upgrade offer
inline constexpr size_t videoCarSeconds = 4;     // between offers of a car for a video
inline constexpr size_t mergeAdLimit = 5;        // every so many merges, an advert request
}  // namespace BasicCol
