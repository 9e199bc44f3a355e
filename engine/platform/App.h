// Platform: the window, the OpenGL ES 3.0 context, the frame loop's pacing, focus and quit, and the
// raw input events the input module turns into touches and gestures. Three ways to run:
//   Window    - an SDL2 window on the desktop (or a phone's screen);
//   Offscreen - a real GL context without a display (SDL's offscreen video driver over EGL), used in
//               CI for screenshots;
//   Headless  - no SDL video at all; nothing is drawn (the null renderer), fastest.
// AppMode::Auto picks Window when a display exists, else Offscreen when pictures are wanted, else
// Headless. When no GL context can be made the App says so in one line and runs headless.
#pragma once

#include "engine/platform/ScreenKeyboard.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace es {

enum class AppMode { Auto, Window, Offscreen, Headless };

struct AppSettings {
    std::string title = "Elemental Steps";
    int width = 540; // window size in screen points; portrait by default
    int height = 1170;
    AppMode mode = AppMode::Auto;
    bool wantPictures = false; // with Auto and no display: Offscreen instead of Headless
    bool resizable = true;
    bool vsync = true;
    int maxFps = 60;     // window frame cap, by sleeping when vsync is off or not honoured; 0 = uncapped.
                         // Offscreen and headless runs are never capped.
    int msaaSamples = 0; // 0, 2 or 4; falls back to none when the driver refuses
};

// One raw event from SDL for the input module. Positions are drawable pixels, origin bottom-left, y up.
struct RawInputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
    Kind kind = Kind::PointerMove;
    int pointerId = 0;  // the mouse is pointer 0; touches get 1 + SDL's finger index in order of arrival
    float x = 0, y = 0; // pixels, for pointer events
    std::string key;    // SDL key name ("Escape", "Space", "A") for key events; UTF-8 text for Text
};

// A rectangle of the drawable in pixels, origin bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// One App at a time may have video (Window or Offscreen); headless Apps may be made freely.
class App {
public:
    // Frames the driver may hold before SwapBuffers waits for the oldest to be drawn.
    static constexpr size_t MAX_FRAMES_IN_FLIGHT = 2;

    explicit App(const AppSettings& settings = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The mode actually running (never Auto).
    AppMode Mode() const { return _mode; }
    bool HasGL() const { return _mode == AppMode::Window || _mode == AppMode::Offscreen; }
    bool IsHeadless() const { return _mode == AppMode::Headless; }
    // Why GL is missing when the App fell back to headless; empty otherwise.
    const std::string& FallbackReason() const { return _fallbackReason; }

    // Reads SDL's events: refills Events(), updates focus, quit and the screen keyboard.
    void PollEvents();
    const std::vector<RawInputEvent>& Events() const { return _events; }
    // Adds an event as if the platform had sent it; it appears after the next PollEvents.
    // Headless runs, bots and tests feed input this way.
    void InjectEvent(const RawInputEvent& event);

    // Presents the frame and, in a window, sleeps to the frame cap.
    void SwapBuffers();

    // Quit notice: set by the window's close button or RequestQuit; the loop reads it.
    bool QuitRequested() const { return _quit; }
    void RequestQuit();
    void SetOnQuit(std::function<void()> callback) { _onQuit = std::move(callback); }

    // True while the window has lost focus (or is minimised): the game pauses.
    bool Paused() const { return _paused; }

    // Size of the game's area of the drawable in pixels (window size × display scale): the whole
    // drawable, except in a landscape window, where the game keeps the portrait shape of the settings,
    // centred between black bars. Headless reports the settings' size. Pointer events are in this
    // area's pixels; a press on a bar is dropped.
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    // Where that area sits in the drawable.
    const PixelRect& GameArea() const { return _area; }

    // A window of the settings' shape that fits a display: at most 90% of its height and width,
    // never larger than asked.
    static void FitToDisplay(int& width, int& height, int displayWidth, int displayHeight);
    // The game's area of a drawable: all of a portrait one; the middle of a landscape one at
    // `portraitAspect` (width / height, below 1).
    static PixelRect Letterbox(int drawableWidth, int drawableHeight, float portraitAspect);
    // Size of the screen the window is on, in pixels; the settings' size when there is no display.
    int ScreenWidth() const;
    int ScreenHeight() const;
    int MsaaSamples() const { return _msaaSamples; }

    ScreenKeyboard& Keyboard() { return _keyboard; }

private:
    bool OpenVideo(AppMode mode);
    void CloseVideo();
    void UpdateDrawableSize();

    AppSettings _settings;
    AppMode _mode = AppMode::Headless;
    std::string _fallbackReason;
    struct Sdl;
    std::unique_ptr<Sdl> _sdl;
    std::vector<RawInputEvent> _events;
    std::vector<RawInputEvent> _injected;
    std::vector<long long> _fingers; // SDL finger ids by pointer slot
    bool _quit = false;
    bool _paused = false;
    int _pixelWidth = 0, _pixelHeight = 0;
    int _drawableWidth = 0, _drawableHeight = 0;
    PixelRect _area;
    int _msaaSamples = 0;
    double _lastSwapSeconds = 0;
    std::function<void()> _onQuit;
    ScreenKeyboard _keyboard;
};

} // namespace es
