// The frame loop's owner. A desktop program loops itself; a browser page owns its loop and calls
// the program once per animation frame, so code that runs frames hands them to RunMainLoop.
#pragma once

#include <functional>

namespace es {

// Calls `frame` once per frame until it returns false, then `done` once.
// On the desktop this loops here and returns after `done`. In a browser the page's animation
// frames drive it and this returns at once: whatever `frame` and `done` use must outlive the call.
void RunMainLoop(std::function<bool()> frame, std::function<void()> done);

// True when RunMainLoop returns before the frames have run (a browser page).
constexpr bool MainLoopReturnsEarly() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

} // namespace es
