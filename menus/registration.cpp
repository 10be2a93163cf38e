#include "menus/registration.h"

#include "menus/animation_handler.h"
#include "menus/daily_bonus_handler.h"
#include "menus/daily_notification.h"
#include "menus/menus_script_handler.h"
#include "menus/saved_data_notice.h"
#include "menus/tween_manager.h"

void registerMenuComponents(sky::data::Registry& registry) {
    registry.add<AnimationHandler>();
    registry.add<DailyBonusHandler>();
    registry.add<DailyNotification>();
    registry.add<Menus_Script_Handler>();
    registry.add<SavedDataNotice>();
    registry.add<TweenManager>();
}
