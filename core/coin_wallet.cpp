/*
 * Keeps the coin balance in the settings store and looks up level rewards and aeroplane prices in
 * two tables. Balance reads go to the store rather than to lastBalance, so a payment is
 * storedBalance, then addCoinsSaturating, then setBalance, in that order. Purchases and rewarded
 * videos leave through GameServices slots, and a finished video comes back through
 * rewardedVideoComplete into payRewardedVideo.
 */
#include "core/coin_wallet.h"

#include <limits>
#include <string>

#include "app/scenedata/registry.h"
#include "app/store/store.h"
#include "core/game_services.h"
#include "core/stored_keys.h"

namespace {

// The negative test comes first, so the cast to size_t sees no negative index. With three entries,
// index 2 is the last valid one; index 3 is logged and gives 0.
int tableEntry(const std::vector<int>& table, int index, const char* tableName) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        sky::log::error(std::string("MyStoreHandler: ") + tableName + " has no entry " +
                        std::to_string(index) + " (it holds " + std::to_string(table.size()) +
                        "); using 0");
        return 0;
    }
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

void CoinWallet::onCreated() {
    // The whole object of the older wallet is destroyed, not just the component. The comparison
    // with this keeps a wallet that is already registered from destroying itself.
    if (auto* older = instance.get(); older && older != this) {
        world().destroy(older->object());
    }
    instance = this;
    object().keepOnSceneLoad();
}

int CoinWallet::storedBalance() const {
    auto* store = world().service<sky::SettingsStore>();
    return store ? sky::keys::read(*store, sky::keys::kTotalCoins) : sky::keys::kTotalCoins.def;
}

void CoinWallet::setBalance(int temp) {
    // Set even when there is no store; storedBalance then still returns the default, so the two
    // can differ.
    lastBalance = temp;
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kTotalCoins, temp);
    } else {
        sky::log::error("MyStoreHandler: no settings store; the balance is not saved");
    }
}

int CoinWallet::levelReward(int levelNumber) const {
    return tableEntry(levelRewards, levelNumber, "totalRewardsPerLevel");
}

int CoinWallet::planePrice(int productNumber) const {
    return tableEntry(planePrices, productNumber, "costOfProduct");
}

bool CoinWallet::canAfford(int productNumber) const {
    // The range is tested here because planePrice gives 0 for a bad index, and a balance of 0 or
    // more would then cover an unknown product.
    if (productNumber < 0 || static_cast<std::size_t>(productNumber) >= planePrices.size()) {
        planePrice(productNumber);  // logs the bad index
        return false;
    }
    return storedBalance() >= planePrices[static_cast<std::size_t>(productNumber)];
}

int CoinWallet::addCoinsSaturating(int balance, int amount) {
    // The sum is formed in long long, since int overflow is undefined: 2147483647 + 1 becomes
    // 2147483648 and is returned as 2147483647.
    long long sum = static_cast<long long>(balance) + amount;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

SKY_REGISTER_COMPONENT(CoinWallet, [](sky::data::TypeBuilder<CoinWallet>& t) {
    t.field("lastBalance", &CoinWallet::lastBalance);
    t.field("levelRewards", &CoinWallet::levelRewards);
    t.field("planePrices", &CoinWallet::planePrices);
    t.op("setBalance", &CoinWallet::setBalance);
    t.op("buyPlane", &CoinWallet::buyPlane);
    t.op("showRewardedAd", &CoinWallet::showRewardedAd);
    t.op("rewardedVideoComplete", &CoinWallet::rewardedVideoComplete);
    t.op("payRewardedVideo", &CoinWallet::payRewardedVideo);
});

void CoinWallet::buyPlane(int productNumber) {
    sky::GameServices::call(world(), &sky::GameServices::buyPlane, "buyProduct", *this, productNumber);
}

void CoinWallet::showRewardedAd() {
    // The slot takes a Component&, so the wallet is passed as its base class.
    sky::GameServices::call(world(), &sky::GameServices::showRewardedAd, "showRewardedAd",
                            static_cast<sky::Component&>(*this));
}

void CoinWallet::payRewardedVideo() {
    sky::GameServices::call(world(), &sky::GameServices::payRewardedVideo, "rewardedAdComplete");
}
