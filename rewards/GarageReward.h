#pragma once
#include <cstdint>

// The garage's coin animation after a payout, reached by its name so the reward panels stand
// on their own while the garage has no animation to play.
void PlayGarageReward();

// Adds `amount` to the player's gold, stopping at the largest amount rather than wrapping.
void PayGold(int64_t amount);
