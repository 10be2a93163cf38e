// The coin wallet: the balance lives in the store, prices and rewards come from its tables,
// additions saturate, and the newest wallet wins across scene loads.
#include <climits>

#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/store/store.h"
#include "core/coin_wallet.h"

namespace {

// Gives each test an in-memory store and a world with one wallet. The log is captured from the
// start, so a test can look for a message at any point.
class Wallet : public ::testing::Test {
protected:
    void SetUp() override {
        sky::log::setQuiet(true);
        sky::log::startCapture();
        store = sky::SettingsStore::openInMemory();
        world.provide(store.get());
        // Reports success without building anything, so loadScene() can run with no scene data.
        world.setSceneLoader([](sky::World&, int) { return true; });
        wallet = add("Wallet");
    }
    void TearDown() override { sky::log::stopCapture(); }
    // The object is created detached so that the price and reward tables are filled before the
    // wallet joins the world.
    CoinWallet* add(const char* name) {
        sky::SceneObject& o = world.createDetached(name);
        auto* w = &o.addComponent<CoinWallet>();
        w->levelRewards = {100, 120, 140, 160, 180, 200, 230, 260, 290, 320, 360, 400};
        w->planePrices = {600, 1200, 2000};
        world.attach(o);
        return w;
    }
    // Declared before the world, which holds a raw pointer to it: members are destroyed in reverse
    // order, so the store outlives the world.
    std::unique_ptr<sky::SettingsStore> store;
    sky::World world;
    CoinWallet* wallet = nullptr;
};

TEST_F(Wallet, EmptyStoreHoldsNoCoinsAndWritesGoToTheStore) {
    EXPECT_EQ(wallet->storedBalance(), 0);
    wallet->setBalance(750);
    EXPECT_EQ(wallet->lastBalance, 750);
    EXPECT_EQ(store->getInt("totalCoins_Earned"), 750);
    // Every read goes to the store: a balance written elsewhere is what the wallet reports.
    store->setInt("totalCoins_Earned", 90);
    EXPECT_EQ(wallet->storedBalance(), 90);
    // Reading the balance does not refresh `lastBalance`; it still holds the 750 from
    // setBalance().
    EXPECT_EQ(wallet->lastBalance, 750);
}

// Indices count from 0: product 1 costs 1200, so 1200 coins are enough and 1199 are not, and level
// reward 11 is the twelfth and last entry.
TEST_F(Wallet, PriceCheckIsInclusive) {
    store->setInt("totalCoins_Earned", 1200);
    EXPECT_TRUE(wallet->canAfford(1));
    store->setInt("totalCoins_Earned", 1199);
    EXPECT_FALSE(wallet->canAfford(1));
    EXPECT_EQ(wallet->planePrice(2), 2000);
    EXPECT_EQ(wallet->levelReward(11), 400);
}

// A missing product has price 0 but still cannot be bought, even with 5000 coins, so canAfford()
// must not simply compare the balance with planePrice().
TEST_F(Wallet, IndexOutsideATableIsLoggedAndCountsAsNothing) {
    store->setInt("totalCoins_Earned", 5000);
    EXPECT_EQ(wallet->levelReward(12), 0);
    EXPECT_EQ(wallet->levelReward(-1), 0);
    EXPECT_EQ(wallet->planePrice(3), 0);
    EXPECT_FALSE(wallet->canAfford(3));
    EXPECT_TRUE(sky::log::capturedContains("costOfProduct has no entry 3"));
    EXPECT_TRUE(sky::log::capturedContains("totalRewardsPerLevel has no entry 12"));
}

struct AddCase {
    int balance;
    int amount;
    int result;
};

// Needs no store or world, because the addition is a static function.
class Saturating : public ::testing::TestWithParam<AddCase> {};

TEST_P(Saturating, AdditionStaysInsideTheIntRange) {
    EXPECT_EQ(CoinWallet::addCoinsSaturating(GetParam().balance, GetParam().amount),
              GetParam().result);
}

// Covers a plain sum, clamping at both ends of the int range, and a negative result: 100 - 600
// gives -500, so the sum is not clamped at zero.
INSTANTIATE_TEST_SUITE_P(Cases, Saturating,
                         ::testing::Values(AddCase{500, 100, 600},
                                           AddCase{INT_MAX - 10, 400, INT_MAX},
                                           AddCase{INT_MAX, INT_MAX, INT_MAX},
                                           AddCase{100, -600, -500},
                                           AddCase{INT_MIN + 5, -10, INT_MIN}));

// The first wallet must survive a scene load. A newer one takes over as the instance at once,
// while the old object is gone only after the next frame.
TEST_F(Wallet, NewestWalletWinsAndSurvivesSceneLoads) {
    EXPECT_EQ(CoinWallet::instance.get(), wallet);
    world.loadScene(2);
    ASSERT_TRUE(CoinWallet::instance);
    EXPECT_EQ(CoinWallet::instance.get(), wallet);
    CoinWallet* newer = add("NewerWallet");
    EXPECT_EQ(CoinWallet::instance.get(), newer);
    world.frame(1.0 / 60);
    EXPECT_EQ(world.findByName("Wallet"), nullptr);
    EXPECT_NE(world.findByName("NewerWallet"), nullptr);
}

}  // namespace
