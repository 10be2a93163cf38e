/*
 * Sells aeroplanes for coins and credits the rewarded-video payout. buyPlane checks ownership in
 * the settings store, charges the wallet, writes the unlock key and reports through the menu's
 * dialog, leaving loadStore true after a refusal and false after a success.
 */
#include "menus/aeroplane_store.h"

#include <array>
#include <string>

#include "app/store/store.h"
#include "core/stored_keys.h"
#include "menus/menu_controller.h"
#include "core/coin_wallet.h"

namespace sky::menus {

namespace {

// Indexed by product number, so the order decides which key a purchase writes.
constexpr std::array<keys::TextKey, 4> kProductKeys{keys::kUnlockedPlane1, keys::kUnlockedPlane2,
                                                    keys::kUnlockedPlane3, keys::kUnlockedPlane4};

// Shows the unlock dialog with a message on the text of its child 1.
void showDialog(MenuController& menu, const std::string& message) {
    SceneObject* dialog = menu.notEnoughCoins.get();
    if (!dialog) return log::error("buyProduct: the menu has no unlock dialog");
    // Opened before the text is looked up, so a dialog without one still appears and the error is
    // logged.
    dialog->setActive(true);
    if (dialog->childCount() > 1) {
        if (auto* text = dialog->child(1).componentInChildren<ui::Text>(true)) {
            text->setText(message);
            return;
        }
    }
    log::error("buyProduct: the unlock dialog has no message text on its child 1");
}

bool owned(const SettingsStore& store, int productNumber) {
    // The range check comes first, so a number outside the table counts as not owned and does not
    // index it.
    return productNumber >= 0 && productNumber < static_cast<int>(kProductKeys.size()) &&
           keys::read(store, kProductKeys[static_cast<std::size_t>(productNumber)]) ==
               keys::kUnlockedValue;
}

}  // namespace

void buyPlane(CoinWallet& wallet, int productNumber) {
    MenuController* menu = MenuController::instance.get();
    auto* store = wallet.world().service<SettingsStore>();
    if (!menu || !store) return log::error("buyProduct: needs the main menu and the settings store");
    bool alreadyOwned = owned(*store, productNumber);
    // An owned aeroplane passes whatever the balance, since nothing will be charged for it.
    if (!alreadyOwned && !wallet.canAfford(productNumber)) {
        showDialog(*menu, "You do not enough coins to buy this product. Do you want to load the store?");
        menu->loadStore = true;
        return;
    }
    if (alreadyOwned) {
        // Buying again must not charge twice.
        log::info("buyProduct: product " + std::to_string(productNumber) + " is already owned");
    } else {
        wallet.setBalance(wallet.storedBalance() - wallet.planePrice(productNumber));
    }
    std::string name;
    // Product 0 is the aeroplane at index 1, product 3 the one at index 4. A missing entry only
    // leaves the name out of the message.
    auto modelIndex = static_cast<std::size_t>(productNumber + 1);
    if (modelIndex < menu->hangarPlanes.size() && menu->hangarPlanes[modelIndex]) {
        name = menu->hangarPlanes[modelIndex]->name();
    }
    showDialog(*menu, "You have sucessfully unlocked " + name + " Do you want to use it now?");
    menu->loadStore = false;
    if (productNumber < static_cast<int>(kProductKeys.size())) {
        keys::write(*store, kProductKeys[static_cast<std::size_t>(productNumber)], keys::kUnlockedValue);
    }
    // Comes after the key is written, so the refresh runs with the unlock already recorded.
    menu->refreshPlaneSelection();
}

void payRewardedVideo() {
    CoinWallet* wallet = CoinWallet::instance.get();
    if (!wallet) return log::error("RewardedAdComplete: no coin wallet");
    wallet->setBalance(CoinWallet::addCoinsSaturating(wallet->storedBalance(),
                                                             kRewardedVideoCoins));
    // The coins are already credited here; without a menu only the labels are skipped. The balance
    // is read back from the wallet, so both labels show what it holds.
    if (MenuController* menu = MenuController::instance.get()) {
        std::string balance = std::to_string(wallet->storedBalance());
        if (menu->planeSelectionCoinsText) menu->planeSelectionCoinsText->setText(balance);
        if (menu->coinBalanceText) menu->coinBalanceText->setText(balance);
    }
}


}  // namespace sky::menus
