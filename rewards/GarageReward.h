#pragma once
#include <cstdint>

// The garage's coin animation after a payout, reached by its name so the reward panels stand
// on their own while the garage has no animation to play.
void PlayGarageReward();

// Adds `amount` to the player's gold, stopping at the largest amount rather than wrapping.
void PayGold(int64_t amount);

// One payout per opening: nothing when `paid` is set already; else sets it and pays `amount`
// with the purchase sound and the coin animation. Whether it paid.
bool PayOnce(bool& paid, int64_t amount);
