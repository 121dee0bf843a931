#pragma once
// The garage's coin animation after a payout, reached by its name so the reward panels stand
// on their own while the garage has no animation to play.
void PlayGarageReward();
