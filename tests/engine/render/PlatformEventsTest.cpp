// SDL's events through the offscreen App: pointer positions in pixels from the bottom-left, keys,
// text for the screen keyboard, focus loss pausing the game, and the quit notice.
#include "RenderFixture.h"

#include <SDL2/SDL.h>

namespace es::test {
namespace {

// Feeds hand-built SDL events through SDL's own queue and checks what the App makes of them. Each
// test pushes events, calls PollEvents so the App drains the queue, then reads Events(), the
// screen keyboard or the paused flag. The App is one static instance shared by the process, so
// queued events, keyboard state and pausing carry over from one test to the next.
class AppEvents : public OffscreenTest {
protected:
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

TEST_F(AppEvents, MouseAndTouchArrivePixelsFromTheBottomLeft) {
    App& app = SharedApp();
    app.PollEvents(); // drop whatever the driver queued
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20; // SDL counts from the top
    Push(down);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    finger.type = SDL_FINGERUP;
    Push(finger);
    app.PollEvents();

    // Moves are left out, so the count of three covers just the mouse press, the finger press and
    // the finger release.
    std::vector<RawInputEvent> pointers;
    for (const RawInputEvent& e : app.Events())
        if (e.kind != RawInputEvent::Kind::PointerMove) pointers.push_back(e);
    ASSERT_EQ(pointers.size(), 3u);
    EXPECT_EQ(pointers[0].kind, RawInputEvent::Kind::PointerDown);
    EXPECT_EQ(pointers[0].pointerId, 0);
    // Mouse positions come in window units and are scaled to pixels. With 1170 pixels for a
    // 1170-high window the scale is 1, so y = 20 becomes 1170 - 20 = 1150.
    float scale = float(app.PixelHeight()) / float(HEIGHT);
    EXPECT_FLOAT_EQ(pointers[0].x, 10 * scale);
    EXPECT_FLOAT_EQ(pointers[0].y, float(app.PixelHeight()) - 20 * scale);
    EXPECT_EQ(pointers[1].kind, RawInputEvent::Kind::PointerDown);
    // The mouse is pointer 0, and SDL's finger id 77 is mapped to 1 rather than passed on.
    EXPECT_EQ(pointers[1].pointerId, 1);
    EXPECT_FLOAT_EQ(pointers[1].x, 0.5f * float(app.PixelWidth()));
    // Touch positions are fractions of the window, also from the top: 0.25 down is 0.75 up.
    EXPECT_FLOAT_EQ(pointers[1].y, 0.75f * float(app.PixelHeight()));
    EXPECT_EQ(pointers[2].kind, RawInputEvent::Kind::PointerUp);
    EXPECT_EQ(pointers[2].pointerId, 1);
}

TEST_F(AppEvents, ScreenKeyboardTakesTextUntilEnterAndFocusLossPauses) {
    App& app = SharedApp();
    // The session must be open before the text arrives, as a closed keyboard ignores it.
    app.Keyboard().Open();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Orvel", sizeof(text.text.text));
    Push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    Push(key);
    app.PollEvents();
    EXPECT_FALSE(app.Keyboard().active);
    EXPECT_EQ(app.Keyboard().status, ScreenKeyboard::Status::Done);
    EXPECT_EQ(app.Keyboard().text, "Orvel");
    // The Return that ends the typing is still reported as an ordinary key event.
    bool sawKey = false;
    for (const RawInputEvent& e : app.Events())
        sawKey = sawKey || (e.kind == RawInputEvent::Kind::KeyDown && e.key == "Return");
    EXPECT_TRUE(sawKey);

    // Enter closed the first session, so a second one is opened for the focus loss to end.
    app.Keyboard().Open("x");
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    app.PollEvents();
    EXPECT_TRUE(app.Paused());
    EXPECT_EQ(app.Keyboard().status, ScreenKeyboard::Status::LostFocus);
    // Gaining focus resumes the game, which also leaves the shared App unpaused for whatever test
    // runs next.
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    app.PollEvents();
    EXPECT_FALSE(app.Paused());
}

} // namespace
} // namespace es::test
