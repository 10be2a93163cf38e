/*
 * Adds the menu's component types to the registry it is given, one call for each type.
 */
#include "menus/registration.h"

#include "menus/mode_cards.h"
#include "menus/daily_bonus_panel.h"
#include "menus/daily_notification.h"
#include "menus/control_sensitivity.h"
#include "menus/menu_controller.h"
#include "menus/saved_data_notice.h"
#include "menus/appear_animation.h"
#include "menus/key_bindings_dialog.h"
#include "menus/plane_price_label.h"
#include "menus/top_banner_clearance.h"

// Registration is explicit, so a new menu component needs a line here as well as the
// SKY_REGISTER_COMPONENT block that describes its fields and operations.
void registerMenuComponents(sky::data::Registry& registry) {
    registry.add<ModeCards>();
    registry.add<DailyBonusPanel>();
    registry.add<DailyNotification>();
    registry.add<MenuController>();
    registry.add<SavedDataNotice>();
    registry.add<AppearAnimation>();
    registry.add<ControlSensitivity>();
    registry.add<KeyBindingRow>();
    registry.add<KeyBindingsDialog>();
    registry.add<BoundKeysText>();
    registry.add<PlanePriceLabel>();
    registry.add<TopBannerClearance>();
}
