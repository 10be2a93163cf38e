/*
 * Checks the list of pending local notifications: the id is the key for replacing and cancelling,
 * and a failing schedule() leaves the list unchanged.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/packages/analytics/local_notifications.h"

using sky::notify::LocalNotifications;
using sky::notify::Notification;

namespace {
Notification make(int id, const char* title, double delay = 0) {
    Notification n;
    n.id = id;
    n.title = title;
    n.delaySeconds = delay;
    return n;
}
}  // namespace

TEST(LocalNotifications, ScheduleReplacesTheSameIdAndCancelRemovesIt) {
    LocalNotifications n;
    n.schedule(make(1234, "a", 10));
    n.schedule(make(1234, "b", 20));
    n.schedule(make(7, "c"));
    ASSERT_EQ(n.pending().size(), 2u);
    // The second notification with id 1234 takes the first one's place instead of adding an entry,
    // so two remain from three calls.
    EXPECT_EQ(n.pending()[0].title, "b");
    n.cancel(1234);
    ASSERT_EQ(n.pending().size(), 1u);
    EXPECT_EQ(n.pending()[0].id, 7);
    n.cancel(99);  // nothing pending under that id
    EXPECT_EQ(n.pending().size(), 1u);
}

TEST(LocalNotifications, InjectedFailuresThrowAndScheduleNothing) {
    LocalNotifications n;
    n.injectFailures(true);
    EXPECT_THROW(n.schedule(make(1, "x")), std::runtime_error);
    EXPECT_TRUE(n.pending().empty());
}
