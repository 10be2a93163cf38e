/*
 * Writes the wallet's price for one product into the Text on the same object each time that object
 * is enabled.
 */
#include "menus/plane_price_label.h"

#include <string>

#include "app/scenedata/registry.h"
#include "app/ui/ui.h"
#include "core/coin_wallet.h"

void PlanePriceLabel::onEnabled() {
    auto* text = object().component<sky::ui::Text>();
    if (!text) return sky::log::error("PlanePriceLabel on '" + object().name() + "' has no Text");
    CoinWallet* wallet = CoinWallet::instance.get();
    // Without a wallet the label keeps its present text and the log gets an error.
    if (!wallet) return sky::log::error("PlanePriceLabel: no coin wallet to read the price from");
    text->setText(std::to_string(wallet->planePrice(productNumber)));
}

SKY_REGISTER_COMPONENT(PlanePriceLabel, [](sky::data::TypeBuilder<PlanePriceLabel>& t) {
    t.field("productNumber", &PlanePriceLabel::productNumber);
});
