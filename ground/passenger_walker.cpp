/*
 * Keeps a list of named callbacks with their owners and calls them in the order they were added.
 */
#include "ground/passenger_walker.h"

void Passengerwalker::subscribe(const sky::Component& owner, std::string_view name,
                                Handler handler) {
    entries_.push_back({sky::Ref<sky::Component>(const_cast<sky::Component*>(&owner)),
                        std::string(name), std::move(handler)});
}

void Passengerwalker::unsubscribe(const sky::Component& owner, std::string_view name) {
    // Searches from the back, so of duplicate entries only the newest goes; next(it).base() is the
    // forward iterator to that same element.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->owner.id() == owner.id() && it->name == name) {
            entries_.erase(std::next(it).base());
            return;
        }
    }
}

void Passengerwalker::raise() const {
    // A handler may subscribe or unsubscribe; work on the list as it was when raised.
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
        // Skips entries whose owner is gone. One unsubscribed during this raise still runs.
        if (e.owner) e.handler();
    }
}
