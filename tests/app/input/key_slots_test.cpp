// Keys moved at run time: a slot's keys replaced and reset, the next key captured away from
// every action, and key names read back.
#include <gtest/gtest.h>

#include "app/input/input.h"
#include "tests/app/input/test_bindings.h"

namespace sky::input {
namespace {

// Changes key bindings on a running InputState and checks that the buttons, axes and tilt follow,
// then tests capturing a key for rebinding and turning keys into names and back. A slot names what
// a key drives, and setKeys either replaces its whole list or refuses and leaves it alone.
// Capturing spans frames: captureNextKey starts the wait, a later update takes the key, and
// capturedKey must be read before the next update.
InputEvent key(Key k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    return e;
}

// Press and release go into separate updates, so the key is held for one full frame between them.
void tap(InputState& in, Key k) {
    const InputEvent down = key(k, true), up = key(k, false);
    in.update({&down, 1}, 0.02f);
    in.update({&up, 1}, 0.02f);
}

using Kind = KeySlot::Kind;

TEST(KeySlots, MovedKeysDriveButtonsAxesAndTiltUntilReset) {
    InputState in(testBindings());
    const KeySlot brake{Kind::Button, "Brake"}, up{Kind::AxisPositive, "Vertical"}, left{Kind::TiltLeft, ""};
    ASSERT_TRUE(in.setKeys(brake, {Key::B}));
    ASSERT_TRUE(in.setKeys(up, {Key::Q}));
    ASSERT_TRUE(in.setKeys(left, {Key::Z}));
    EXPECT_EQ(in.keys(brake), std::vector<Key>{Key::B});
    EXPECT_EQ(in.defaultKeys(brake), std::vector<Key>{Key::Space});
    EXPECT_EQ(in.bindings().axes[1].positive, std::vector<Key>{Key::Q});
    EXPECT_EQ(in.tiltEmulation().left, Key::Z);

    // The old keys of all three slots are held together for half a second, long enough for any
    // leftover binding to show.
    const InputEvent holdOld[] = {key(Key::Space, true), key(Key::W, true), key(Key::J, true)};
    in.update(holdOld, 0.5f);
    EXPECT_FALSE(in.buttonHeld("Brake"));
    EXPECT_EQ(in.axis("Vertical"), 0.f);
    EXPECT_FLOAT_EQ(in.acceleration().x, 0.f);
    // The old keys are let go first, so that what moves next can only come from the new ones.
    const InputEvent release[] = {key(Key::Space, false), key(Key::W, false), key(Key::J, false)};
    in.update(release, 0.5f);
    const InputEvent holdNew[] = {key(Key::B, true), key(Key::Q, true), key(Key::Z, true)};
    in.update(holdNew, 0.5f);
    EXPECT_TRUE(in.buttonHeld("Brake"));
    EXPECT_GT(in.axis("Vertical"), 0.f);
    EXPECT_LT(in.acceleration().x, 0.f);

    // A key taken away while held lets go of its button at once.
    in.resetKeys();
    // No update has run since the reset. B is still held but no longer belongs to the brake, and
    // Space was released earlier, so the button must already read as free.
    EXPECT_FALSE(in.buttonHeld("Brake"));
    EXPECT_EQ(in.keys(brake), std::vector<Key>{Key::Space});
    // The reset brings back the full default list of two keys, not just one in place of the single
    // Q.
    EXPECT_EQ(in.keys(up), (std::vector<Key>{Key::W, Key::Up}));
    EXPECT_EQ(in.tiltEmulation().left, Key::J);
}

TEST(KeySlots, BadRequestsChangeNothing) {
    InputState in(testBindings());
    EXPECT_FALSE(in.setKeys({Kind::Button, "NoSuchButton"}, {Key::B}));
    EXPECT_FALSE(in.setKeys({Kind::AxisNegative, "NoSuchAxis"}, {Key::B}));
    EXPECT_FALSE(in.setKeys({Kind::Button, "Brake"}, {Key::Unknown}));
    EXPECT_FALSE(in.setKeys({Kind::Button, "Brake"}, {Key::Count}));
    // A tilt direction takes exactly one key, so both an empty list and a pair are refused.
    EXPECT_FALSE(in.setKeys({Kind::TiltBack, ""}, {}));
    EXPECT_FALSE(in.setKeys({Kind::TiltBack, ""}, {Key::A, Key::B}));
    EXPECT_EQ(in.keys({Kind::Button, "Brake"}), std::vector<Key>{Key::Space});
    EXPECT_EQ(in.tiltEmulation().back, Key::K);
    EXPECT_TRUE(in.keys({Kind::Button, "NoSuchButton"}).empty());
}

TEST(KeySlots, CapturedKeyReachesNoActionAndItsReleaseIsIgnored) {
    InputState in(testBindings());
    in.captureNextKey(true);
    EXPECT_TRUE(in.capturingKey());
    const InputEvent down = key(Key::Space, true);
    in.update({&down, 1}, 0.02f);
    EXPECT_EQ(in.capturedKey(), Key::Space);
    // One key ends the wait by itself; a second capture has to be asked for again.
    EXPECT_FALSE(in.capturingKey());
    EXPECT_FALSE(in.keyDown(Key::Space));
    EXPECT_FALSE(in.buttonDown("Brake"));
    const InputEvent up = key(Key::Space, false);
    in.update({&up, 1}, 0.02f);
    EXPECT_FALSE(in.capturedKey()) << "read for one frame only";
    // The release of the captured key is swallowed too; otherwise actions would see an up edge for
    // a press they never saw.
    EXPECT_FALSE(in.keyUp(Key::Space));
    EXPECT_FALSE(in.buttonUp("Brake"));
    // Once captured, keys act again.
    tap(in, Key::Escape);
    EXPECT_FALSE(in.capturedKey());
    const InputEvent again = key(Key::Space, true);
    in.update({&again, 1}, 0.02f);
    EXPECT_TRUE(in.buttonDown("Brake"));
}

TEST(KeySlots, KeyHeldBeforeTheWaitIsNotCapturedAndAStoppedWaitTakesNothing) {
    InputState in(testBindings());
    const InputEvent hold = key(Key::W, true);
    in.update({&hold, 1}, 0.02f);
    in.captureNextKey(true);
    // A key that is still down keeps sending repeats. Taking one as the answer would bind a key
    // the player pressed before being asked, so the wait goes on.
    const InputEvent repeat = [] {
        InputEvent e = key(Key::W, true);
        e.repeat = true;
        return e;
    }();
    in.update({&repeat, 1}, 0.02f);
    EXPECT_FALSE(in.capturedKey());
    EXPECT_TRUE(in.capturingKey());
    // Stopping the wait by hand means the tap that follows is ordinary input.
    in.captureNextKey(false);
    tap(in, Key::E);
    EXPECT_FALSE(in.capturedKey());
}

TEST(KeyNames, EveryNamedKeyReadsBackAndOtherTextsReadAsNone) {
    int named = 0;
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const std::string name = keyName(static_cast<Key>(k));
        // Keys without a name all give this text, so it cannot be read back and is skipped.
        if (name == "?") continue;
        ++named;
        EXPECT_EQ(keyFromName(name), static_cast<Key>(k)) << name;
    }
    // The loop passes over unnamed keys silently, so this total of 65 is what catches a key that
    // lost its name. It has to change whenever a named key is added.
    EXPECT_EQ(named, 26 + 10 + 12 + 17);
    // Names must match exactly: a lower-case letter or a trailing space is enough to be refused.
    for (const char* bad : {"", "?", "w", "Ctrl", "F13", "Space "}) EXPECT_FALSE(keyFromName(bad)) << bad;
    EXPECT_EQ(keyList({Key::W, Key::Up, Key::LeftShift}), "W, Up, Left Shift");
}

}  // namespace
}  // namespace sky::input
