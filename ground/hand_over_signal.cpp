/*
 * Keeps handlers in a vector in order of subscription, searches it from the back to remove one,
 * and calls from a copy of it to raise.
 */
#include "ground/hand_over_signal.h"

void HandOverSignal::subscribe(const sky::Component& owner, std::string_view name,
                                Handler handler) {
    entries_.push_back({sky::Ref<sky::Component>(const_cast<sky::Component*>(&owner)),
                        std::string(name), std::move(handler)});
}

void HandOverSignal::unsubscribe(const sky::Component& owner, std::string_view name) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->owner.id() == owner.id() && it->name == name) {
            // A reverse iterator's base() lies one element further on, so stepping first makes
            // erase hit the match itself.
            entries_.erase(std::next(it).base());
            return;
        }
    }
}

void HandOverSignal::raise() const {
    // A handler may subscribe or unsubscribe; work on the list as it was when raised.
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
        if (e.owner) e.handler();
    }
}
