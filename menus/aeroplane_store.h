// Buying aeroplanes with coins, and the 200 coins a rewarded video pays in the store. These
// are operations of the coin wallet; they work on the main menu's unlock dialog and coin
// texts through the menu controller.
#pragma once

class CoinWallet;

namespace sky::menus {

/// Coins a rewarded video in the store pays.
constexpr int kRewardedVideoCoins = 200;

/// Buys product `productNumber` (aeroplane productNumber + 1). With enough coins: pays the
/// price (nothing when the aeroplane is already owned), records the purchase, shows the
/// success message, clears loadStore and refreshes the aeroplane selection. Otherwise shows
/// the not-enough-coins message and sets loadStore.
void buyPlane(CoinWallet& store, int productNumber);
/// Pays the rewarded-video coins into the live wallet and shows the new balance.
void payRewardedVideo();

}  // namespace sky::menus
