// The screen the game is shown on, as the app reports it: size in pixels and the system on-screen
// keyboard. The app fills it through GameSetup and keeps the size current when the window changes.
#pragma once

namespace es {
class ScreenKeyboard;
}

namespace Orvel {

struct Screen {
    // Pixels; the reference canvas until the app says otherwise.
    static inline int width = 1248;
    static inline int height = 2688;
    // The platform's keyboard; none in headless runs.
    static inline es::ScreenKeyboard* keyboard = nullptr;
};

} // namespace Orvel
