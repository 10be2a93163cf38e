// Implemented by components that ask for a rewarded video: the ads controller calls them, on
// the main thread, once the player has earned the reward of a video they requested.
#pragma once

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void rewardedVideoComplete() = 0;
};
