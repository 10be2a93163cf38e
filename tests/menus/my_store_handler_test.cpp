// The coin wallet: the balance lives in the store, prices and rewards come from its tables,
// additions saturate, and the newest wallet wins across scene loads.
#include <climits>

#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/store/store.h"
#include "core/my_store_handler.h"

namespace {

// The store is declared before the world, so on destruction the world goes first and does not
// outlive the store behind the raw pointer it was given.
class Wallet : public ::testing::Test {
protected:
    void SetUp() override {
        sky::log::setQuiet(true);
        sky::log::startCapture();
        store = sky::SettingsStore::openInMemory();
        world.provide(store.get());
        world.setSceneLoader([](sky::World&, int) { return true; });
        wallet = add("Wallet");
    }
    void TearDown() override { sky::log::stopCapture(); }
    MyStoreHandler* add(const char* name) {
        // Both tables are filled while the object is still detached, so whatever attaching sets
        // off already finds them complete.
        sky::SceneObject& o = world.createDetached(name);
        auto* w = &o.addComponent<MyStoreHandler>();
        // Twelve rewards and three prices make 11 and 2 the last valid indices; the out-of-range
        // test relies on 12 and 3 being one past the end.
        w->totalRewardsPerLevel = {100, 120, 140, 160, 180, 200, 230, 260, 290, 320, 360, 400};
        w->costOfProduct = {600, 1200, 2000};
        world.attach(o);
        return w;
    }
    std::unique_ptr<sky::SettingsStore> store;
    sky::World world;
    MyStoreHandler* wallet = nullptr;
};

TEST_F(Wallet, EmptyStoreHoldsNoCoinsAndWritesGoToTheStore) {
    EXPECT_EQ(wallet->getTotalCoins(), 0);
    wallet->setTotalCoins(750);
    EXPECT_EQ(wallet->totalCoins, 750);
    EXPECT_EQ(store->getInt("totalCoins_Earned"), 750);
    // Every read goes to the store: a balance written elsewhere is what the wallet reports.
    store->setInt("totalCoins_Earned", 90);
    EXPECT_EQ(wallet->getTotalCoins(), 90);
    // The field keeps the last value set through the wallet; reading the balance does not refresh
    // it.
    EXPECT_EQ(wallet->totalCoins, 750);
}

TEST_F(Wallet, PriceCheckIsInclusive) {
    store->setInt("totalCoins_Earned", 1200);
    EXPECT_TRUE(wallet->returnCheckTotalCoinsForProduct(1));
    store->setInt("totalCoins_Earned", 1199);
    EXPECT_FALSE(wallet->returnCheckTotalCoinsForProduct(1));
    EXPECT_EQ(wallet->returnCostOfProduct(2), 2000);
    EXPECT_EQ(wallet->assignCoinsPerLevel(11), 400);
}

TEST_F(Wallet, IndexOutsideATableIsLoggedAndCountsAsNothing) {
    // 5000 covers every price in the table, so product 3 can only be refused for its missing
    // entry. Its reported cost of 0 would otherwise pass an inclusive check.
    store->setInt("totalCoins_Earned", 5000);
    EXPECT_EQ(wallet->assignCoinsPerLevel(12), 0);
    EXPECT_EQ(wallet->assignCoinsPerLevel(-1), 0);
    EXPECT_EQ(wallet->returnCostOfProduct(3), 0);
    EXPECT_FALSE(wallet->returnCheckTotalCoinsForProduct(3));
    EXPECT_TRUE(sky::log::capturedContains("costOfProduct has no entry 3"));
    EXPECT_TRUE(sky::log::capturedContains("totalRewardsPerLevel has no entry 12"));
}

struct AddCase {
    int balance;
    int amount;
    int result;
};

class Saturating : public ::testing::TestWithParam<AddCase> {};

TEST_P(Saturating, AdditionStaysInsideTheIntRange) {
    EXPECT_EQ(MyStoreHandler::addCoinsSaturating(GetParam().balance, GetParam().amount),
              GetParam().result);
}

// INT_MAX - 10 plus 400 would overflow, so it stops at INT_MAX, and INT_MIN + 5 minus 10 stops at
// INT_MIN. Taking 600 from 100 gives -500: the floor is INT_MIN, not zero.
INSTANTIATE_TEST_SUITE_P(Cases, Saturating,
                         ::testing::Values(AddCase{500, 100, 600},
                                           AddCase{INT_MAX - 10, 400, INT_MAX},
                                           AddCase{INT_MAX, INT_MAX, INT_MAX},
                                           AddCase{100, -600, -500},
                                           AddCase{INT_MIN + 5, -10, INT_MIN}));

TEST_F(Wallet, NewestWalletWinsAndSurvivesSceneLoads) {
    EXPECT_EQ(MyStoreHandler::myStoreInstance.get(), wallet);
    world.loadScene(2);
    ASSERT_TRUE(MyStoreHandler::myStoreInstance);
    EXPECT_EQ(MyStoreHandler::myStoreInstance.get(), wallet);
    MyStoreHandler* newer = add("NewerWallet");
    EXPECT_EQ(MyStoreHandler::myStoreInstance.get(), newer);
    // The older wallet's object is only expected to be gone once a frame has run, while the
    // instance pointer has to switch as soon as the newer one is attached.
    world.frame(1.0 / 60);
    EXPECT_EQ(world.findByName("Wallet"), nullptr);
    EXPECT_NE(world.findByName("NewerWallet"), nullptr);
}

}  // namespace
