/*
 * Feeds hand-built SDL events through an EventConverter and checks the InputEvents that come out.
 * The helpers set only the fields a test needs on a zeroed SDL_Event, and convert() collects each
 * event into a fresh vector, so a result holds just what that one event produced. The converter
 * keeps state between calls, namely the finger-to-pointer table, the window size and the drawable
 * size, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include "app/platform/sdl_events.h"

namespace sky::platform {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions of the window, not as pixels; the converter does the
// scaling.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

std::vector<InputEvent> convert(EventConverter& c, const SDL_Event& e) {
    std::vector<InputEvent> out;
    c.convert(e, out);
    return out;
}

TEST(PlatformEvents, KeysMapToGameKeys) {
    // Two rows share Escape: the Android back key has to act like the desktop key. Caps Lock
    // stands for a key the game does not map.
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {
        {SDLK_a, Key::A},           {SDLK_z, Key::Z},           {SDLK_0, Key::Num0},
        {SDLK_9, Key::Num9},        {SDLK_F1, Key::F1},         {SDLK_F11, Key::F11},
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_RETURN, Key::Enter},
        {SDLK_SPACE, Key::Space},   {SDLK_LEFT, Key::Left},     {SDLK_RSHIFT, Key::RightShift},
        {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_CAPSLOCK, Key::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(keyFromSdl(c.sdl), c.key) << c.sdl;

    EventConverter conv;
    auto down = convert(conv, keyEvent(SDL_KEYDOWN, SDLK_w, true));
    // Fatal on purpose: the next lines index down[0], which would be undefined on an empty vector.
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(down[0].key, Key::W);
    EXPECT_TRUE(down[0].repeat);
    EXPECT_EQ(convert(conv, keyEvent(SDL_KEYUP, SDLK_w))[0].type, InputEvent::Type::KeyUp);
    // A key that maps to Unknown gives no event at all, rather than an event carrying
    // Key::Unknown.
    EXPECT_TRUE(convert(conv, keyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK)).empty());
}

TEST(PlatformEvents, MouseIsPointerZeroAndTouchCopiesAreDropped) {
    EventConverter conv;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;
    e.button.y = 200;
    auto out = convert(conv, e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(out[0].pointerId, 0);
    EXPECT_EQ(out[0].x, 300.0f);
    EXPECT_EQ(out[0].y, 200.0f);

    e.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch
    EXPECT_TRUE(convert(conv, e).empty());
    // Back to a real mouse first; otherwise the right button would be dropped for its touch id and
    // the check would prove nothing about the button.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_RIGHT;
    EXPECT_TRUE(convert(conv, e).empty());

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // Flipped means the device reports the scroll with the opposite sign, so 1.5 has to come out
    // as -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_EQ(convert(conv, wheel).size(), 1u);
    EXPECT_EQ(convert(conv, wheel)[0].value, -1.5f);
}

TEST(PlatformEvents, FingersTakeTheLowestFreePointerIdAndWindowPixels) {
    EventConverter conv;
    // Has to come before the first finger, as the scaling uses it: 0.5 * 1000 = 500 and 0.5 * 500
    // = 250.
    conv.setWindowSize(1000, 500);
    // Ids go by arrival, not by SDL's number: 77 comes first and gets 1, 12 gets 2. Zero stays
    // with the mouse.
    auto a = convert(conv, fingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    auto b = convert(conv, fingerEvent(SDL_FINGERDOWN, 12, 0.1f, 0.2f));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].pointerId, 1);
    EXPECT_EQ(a[0].x, 500.0f);
    EXPECT_EQ(a[0].y, 250.0f);
    EXPECT_EQ(b[0].pointerId, 2);

    auto move = convert(conv, fingerEvent(SDL_FINGERMOTION, 12, 0.2f, 0.2f));
    EXPECT_EQ(move[0].type, InputEvent::Type::PointerMove);
    EXPECT_EQ(move[0].pointerId, 2);
    auto up = convert(conv, fingerEvent(SDL_FINGERUP, 77, 0.5f, 0.5f));
    EXPECT_EQ(up[0].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(up[0].pointerId, 1);
    // Zero means the finger holds no pointer, which is unambiguous because finger ids start at 1.
    EXPECT_EQ(conv.pointerForFinger(77), 0);
    // Finger 12 still holds 2, so the lowest free id is the 1 that finger 77 gave back.
    EXPECT_EQ(convert(conv, fingerEvent(SDL_FINGERDOWN, 5, 0, 0))[0].pointerId, 1);  // reused
    EXPECT_TRUE(convert(conv, fingerEvent(SDL_FINGERMOTION, 999, 0, 0)).empty());  // unknown
}

TEST(PlatformEvents, GamepadSensorWindowAndQuit) {
    EventConverter conv;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    EXPECT_EQ(convert(conv, e)[0].button, GamepadButton::Start);
    e.cbutton.button = SDL_CONTROLLER_BUTTON_GUIDE;  // not a game button
    EXPECT_TRUE(convert(conv, e).empty());

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
    // The negative end reaches one step further than the positive one, yet both must give exactly
    // 1 in size; dividing by 32767 alone would give about -1.00003 here.
    axis.caxis.value = -32768;
    auto a = convert(conv, axis);
    EXPECT_EQ(a[0].axis, GamepadAxis::RightY);
    EXPECT_EQ(a[0].value, -1.0f);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    axis.caxis.value = 32767;
    EXPECT_EQ(convert(conv, axis)[0].value, 1.0f);

    SDL_Event sensor{};
    sensor.type = SDL_SENSORUPDATE;
    // SDL reports m/s² and the game wants g: -9.80665 becomes -1 and 4.903325 becomes 0.5.
    sensor.sensor.data[0] = 0.0f;
    sensor.sensor.data[1] = -9.80665f;
    sensor.sensor.data[2] = 4.903325f;
    auto s = convert(conv, sensor);
    EXPECT_EQ(s[0].type, InputEvent::Type::Accelerometer);
    EXPECT_NEAR(s[0].ay, -1.0f, 1e-5f);
    EXPECT_NEAR(s[0].az, 0.5f, 1e-5f);

    // The window event below carries no size of its own, so the 2560 x 1440 can only come from
    // this call; it has to precede the conversion.
    conv.setDrawableSize(2560, 1440);
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    auto r = convert(conv, w);
    EXPECT_EQ(r[0].type, InputEvent::Type::WindowResized);
    EXPECT_EQ(r[0].width, 2560);
    EXPECT_EQ(r[0].height, 1440);
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(convert(conv, w)[0].type, InputEvent::Type::FocusLost);
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    EXPECT_EQ(convert(conv, w)[0].type, InputEvent::Type::FocusGained);

    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_EQ(convert(conv, q)[0].type, InputEvent::Type::Quit);
}

}  // namespace
}  // namespace sky::platform
