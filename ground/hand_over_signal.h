// The passenger hand-over notification: a multicast list of no-argument handlers, each named
// by the component that added it and an operation name so that it can be taken out again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine/engine.h"

class HandOverSignal {
public:
    using Handler = std::function<void()>;

    /// Appends a handler; the same owner and name may be added more than once.
    void subscribe(const sky::Component& owner, std::string_view name, Handler handler);
    /// Removes the most recently added handler with this owner and name (none: no change).
    void unsubscribe(const sky::Component& owner, std::string_view name);
    /// Calls every handler once, in the order they were added. Handlers added or removed
    /// while raising take effect from the next raise; a handler whose owner has been
    /// destroyed is skipped.
    void raise() const;
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        sky::Ref<sky::Component> owner;
        std::string name;
        Handler handler;
    };
    std::vector<Entry> entries_;
};
