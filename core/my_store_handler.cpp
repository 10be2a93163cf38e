/*
 * Holds the player's coin total in the settings store, together with the reward and cost tables
 * the game reads by index. getTotalCoins asks the store each time and falls back to the key's
 * default, while totalCoins only mirrors the last write. Callers that add coins read the total,
 * add with addCoinsSaturating and write it back with setTotalCoins. Buying and rewarded videos are
 * passed on to GameServices.
 */
#include "core/my_store_handler.h"

#include <limits>
#include <string>

#include "app/scenedata/registry.h"
#include "app/store/store.h"
#include "core/game_services.h"
#include "core/stored_keys.h"

namespace {

// Indexes start at 0 and are used without an offset. Any index outside the table is logged with
// the table's name and size and reads as 0, so callers need no check against a crash.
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

void MyStoreHandler::onCreated() {
    // The newest handler wins: the earlier one's object is destroyed before the instance moves
    // here, which leaves one handler when a scene loaded later brings its own.
    if (auto* older = myStoreInstance.get(); older && older != this) {
        world().destroy(older->object());
    }
    myStoreInstance = this;
    object().keepOnSceneLoad();
}

int MyStoreHandler::getTotalCoins() const {
    auto* store = world().service<sky::SettingsStore>();
    return store ? sky::keys::read(*store, sky::keys::kTotalCoins) : sky::keys::kTotalCoins.def;
}

void MyStoreHandler::setTotalCoins(int temp) {
    // This copy is updated before the store is looked up, so it holds the new total even if
    // nothing was saved.
    totalCoins = temp;
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kTotalCoins, temp);
    } else {
        sky::log::error("MyStoreHandler: no settings store; the balance is not saved");
    }
}

int MyStoreHandler::assignCoinsPerLevel(int levelNumber) const {
    return tableEntry(totalRewardsPerLevel, levelNumber, "totalRewardsPerLevel");
}

int MyStoreHandler::returnCostOfProduct(int productNumber) const {
    return tableEntry(costOfProduct, productNumber, "costOfProduct");
}

bool MyStoreHandler::returnCheckTotalCoinsForProduct(int productNumber) const {
    // An unknown product must be refused here, as its cost would read as 0 and look affordable.
    // The bounds test also makes the direct table access below valid.
    if (productNumber < 0 || static_cast<std::size_t>(productNumber) >= costOfProduct.size()) {
        returnCostOfProduct(productNumber);  // logs the bad index
        return false;
    }
    return getTotalCoins() >= costOfProduct[static_cast<std::size_t>(productNumber)];
}

int MyStoreHandler::addCoinsSaturating(int balance, int amount) {
    // Widening one operand makes the whole addition 64-bit. For example, 2147483600 + 100 gives
    // 2147483700, which the next test holds at 2147483647; a large negative amount stops at the
    // lower limit in the same way.
    long long sum = static_cast<long long>(balance) + amount;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

SKY_REGISTER_COMPONENT(MyStoreHandler, [](sky::data::TypeBuilder<MyStoreHandler>& t) {
    t.field("totalCoins", &MyStoreHandler::totalCoins);
    t.field("totalRewardsPerLevel", &MyStoreHandler::totalRewardsPerLevel);
    t.field("costOfProduct", &MyStoreHandler::costOfProduct);
    t.op("setTotalCoins", &MyStoreHandler::setTotalCoins);
    t.op("buyProduct", &MyStoreHandler::buyProduct);
    t.op("showRewardedAd", &MyStoreHandler::showRewardedAd);
    t.op("RewardedVideoComplete", &MyStoreHandler::RewardedVideoComplete);
    t.op("RewardedAdComplete", &MyStoreHandler::RewardedAdComplete);
});

void MyStoreHandler::buyProduct(int productNumber) {
    sky::GameServices::call(world(), &sky::GameServices::buyProduct, "buyProduct", *this, productNumber);
}

void MyStoreHandler::showRewardedAd() {
    // Passed as a Component, the type the slot declares for the listener told of the video's
    // completion.
    sky::GameServices::call(world(), &sky::GameServices::showRewardedAd, "showRewardedAd",
                            static_cast<sky::Component&>(*this));
}

void MyStoreHandler::RewardedAdComplete() {
    sky::GameServices::call(world(), &sky::GameServices::rewardedAdComplete, "rewardedAdComplete");
}
