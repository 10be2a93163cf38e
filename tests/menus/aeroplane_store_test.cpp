// Buying aeroplanes with coins and the store's rewarded coins.
#include "menu_fixture.h"
#include "menus/aeroplane_store.h"

namespace {

// The aeroplane selection open for level 4, aeroplane `plane` tapped, with this balance.
void openSelection(MenuScene& s, int plane, int coins) {
    // The balance is written after the menu has started, so it replaces whatever the fixture left
    // there, and before the tap, so the selection already works with it.
    s.start();
    s.menu->playLevel(4);
    s.store->setInt("totalCoins_Earned", coins);
    s.menu->selectPlane(plane);
}

}  // namespace

// The price equals the balance, so 200 - 200 leaves 0 and the comparison must be inclusive.
// Products count from 0 and aeroplanes from 1.
TEST(AeroplaneStore, BuyingWithExactlyThePriceUnlocksTheAeroplaneAndRefreshesTheScreen) {
    MenuScene s;
    openSelection(s, 2, 200);
    ASSERT_TRUE(s.pricePanel()->activeSelf());
    s.menu->unlockPlane();  // product 1, aeroplane 2
    EXPECT_EQ(s.store->getInt("totalCoins_Earned"), 0);
    EXPECT_EQ(s.store->getString("unlockedPlane_2"), "yes");
    // Guards against using the product index 1 in the key in place of the aeroplane number 2.
    EXPECT_FALSE(s.store->hasKey("unlockedPlane_1"));
    // One dialog serves both outcomes, despite its name; its text and `loadStore` tell a purchase
    // from a refusal.
    EXPECT_TRUE(s.menu->notEnoughCoins->activeSelf());
    EXPECT_EQ(s.dialogText->text, "You have sucessfully unlocked Plane2 Do you want to use it now?");
    EXPECT_FALSE(s.menu->loadStore);
    // The screen shows the purchase at once.
    EXPECT_FALSE(s.overlayShown(2));
    EXPECT_TRUE(s.overlayShown(1));
    EXPECT_TRUE(s.menu->startPlayingButton->activeSelf());
    EXPECT_FALSE(s.pricePanel()->activeSelf());
    EXPECT_FALSE(s.unlockInteractable());
    EXPECT_EQ(s.menu->planeSelectionCoinsText->text, "0");

    s.menu->confirmPlaneUnlock();  // use it now: the selection opens again for level 4
    EXPECT_FALSE(s.menu->notEnoughCoins->activeSelf());
    EXPECT_TRUE(s.menu->inPlaneSelection);
    EXPECT_EQ(s.store->getInt("Selected_level"), 4);
}

// The counterpart of the exact-price test: balance, key and lock overlay must all stay as they
// were, and only the dialog and `loadStore` change.
TEST(AeroplaneStore, OneCoinShortIsRefusedAndChangesNothing) {
    MenuScene s;
    openSelection(s, 3, 299);
    s.menu->unlockPlane();
    EXPECT_EQ(s.store->getInt("totalCoins_Earned"), 299);
    EXPECT_FALSE(s.store->hasKey("unlockedPlane_3"));
    EXPECT_TRUE(s.menu->notEnoughCoins->activeSelf());
    EXPECT_EQ(s.dialogText->text,
              "You do not enough coins to buy this product. Do you want to load the store?");
    EXPECT_TRUE(s.menu->loadStore);
    EXPECT_TRUE(s.overlayShown(3));

    s.menu->confirmPlaneUnlock();  // the screen is shown again, still open
    EXPECT_TRUE(s.menu->planeSelectionScreen->activeSelf());
    EXPECT_TRUE(s.menu->loadStore);
    EXPECT_FALSE(s.menu->notEnoughCoins->activeSelf());
}

// Calls buyPlane() directly with product 0, which is aeroplane 1. An owned aeroplane must answer
// as a successful purchase and leave the balance alone.
TEST(AeroplaneStore, BuyingAnOwnedAeroplaneChargesNothing) {
    MenuScene s;
    s.store->setString("unlockedPlane_1", "yes");
    openSelection(s, 1, 150);
    sky::menus::buyPlane(*s.wallet, 0);
    EXPECT_EQ(s.store->getInt("totalCoins_Earned"), 150);
    EXPECT_FALSE(s.menu->loadStore);
    EXPECT_EQ(s.dialogText->text, "You have sucessfully unlocked Plane1 Do you want to use it now?");
    // With no coins left, this passes only if ownership is looked at before the price.
    s.store->setInt("totalCoins_Earned", 0);  // owned, so even without coins
    sky::menus::buyPlane(*s.wallet, 0);
    EXPECT_EQ(s.store->getInt("totalCoins_Earned"), 0);
    EXPECT_FALSE(s.menu->loadStore);
}

// Product 3 is aeroplane 4, and the balance falls by its price of 400, from 1000 to 600.
TEST(AeroplaneStore, TheFourthProductIsRecordedUnderItsOwnKey) {
    MenuScene s;
    openSelection(s, 4, 1000);
    sky::menus::buyPlane(*s.wallet, 3);
    EXPECT_EQ(s.store->getString("unlockedPlane_4"), "yes");
    EXPECT_EQ(s.store->getInt("totalCoins_Earned"), 600);
    EXPECT_EQ(s.dialogText->text, "You have sucessfully unlocked Plane4 Do you want to use it now?");
}

// The purchase is already made when the dialog opens, so cancelling answers only the question
// whether to use the aeroplane now; the start button stays available.
TEST(AeroplaneStore, DecliningThePurchaseOnlyClosesTheDialog) {
    MenuScene s;
    openSelection(s, 1, 100);
    s.menu->unlockPlane();
    s.menu->cancelPlaneUnlock();
    EXPECT_FALSE(s.menu->notEnoughCoins->activeSelf());
    EXPECT_TRUE(s.menu->planeSelectionScreen->activeSelf());
    EXPECT_TRUE(s.menu->startPlayingButton->activeSelf());  // refreshed at the purchase
}

// Two payments take 50 to 450, and both coin texts must follow without the screen being opened
// again.
TEST(AeroplaneStore, EachRewardedVideoPaysTwoHundredCoinsAndShowsThem) {
    MenuScene s;
    s.start();
    s.store->setInt("totalCoins_Earned", 50);
    sky::menus::payRewardedVideo();
    sky::menus::payRewardedVideo();
    EXPECT_EQ(s.store->getInt("totalCoins_Earned"), 450);
    EXPECT_EQ(s.menu->planeSelectionCoinsText->text, "450");
    EXPECT_EQ(s.menu->coinBalanceText->text, "450");
    // Only 47 below the largest int, so adding 200 would overflow; the balance must stop at
    // 2147483647.
    s.store->setInt("totalCoins_Earned", 2147483600);  // the wallet's addition saturates
    sky::menus::payRewardedVideo();
    EXPECT_EQ(s.store->getInt("totalCoins_Earned"), 2147483647);
}
