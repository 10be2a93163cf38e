// The coin wallet: the balance in the settings store and the two tables that price the game
// (coins paid per level, price per aeroplane). Survives scene loads; a newer wallet brought by
// a scene replaces the older one. The aeroplane purchase and the rewarded video for coins are
// carried out by the menus through the game services.
#pragma once

#include <vector>

#include "core/rewarded_video_listener.h"
#include "app/engine/engine.h"

class CoinWallet : public sky::Component, public RewardedVideoListener {
    SKY_COMPONENT(CoinWallet)
public:
    /// The live wallet.
    static inline sky::Ref<CoinWallet> instance;

    /// The balance last written by setBalance; reads always go to the store.
    int lastBalance = 0;
    /// Element k-1: coins paid for completing level k (also the fare of a driving level).
    std::vector<int> levelRewards;
    /// Element n-1: price in coins of aeroplane n.
    std::vector<int> planePrices;

    /// The stored balance; 0 when none is stored or there is no store.
    int storedBalance() const;
    /// Writes the balance. Callers read, change and write back.
    void setBalance(int temp);
    /// Coins for table index `levelNumber`; 0 (logged) outside the table.
    int levelReward(int levelNumber) const;
    /// Price of product `productNumber`; 0 (logged) outside the table.
    int planePrice(int productNumber) const;
    /// True when the balance covers the product's price (false for an unknown product).
    bool canAfford(int productNumber) const;

    /// balance + amount, held inside the int range instead of wrapping.
    static int addCoinsSaturating(int balance, int amount);

    /// Buys aeroplane productNumber + 1 with coins (the aeroplane selection's unlock button).
    void buyPlane(int productNumber);
    /// Asks for a rewarded video that pays coins into the wallet.
    void showRewardedAd();
    void rewardedVideoComplete() override { payRewardedVideo(); }
    /// Pays the rewarded-video coins.
    void payRewardedVideo();

    void onCreated() override;
    bool wantsUpdate() const override { return false; }
};
