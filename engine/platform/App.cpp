/*
 * Runs the window or offscreen OpenGL ES context through SDL2, turns SDL events into the game's
 * input events and paces the frames. The constructor settles the mode and falls back to headless
 * when OpenVideo fails; the destructor undoes what was opened. In between, the loop calls
 * PollEvents for input and SwapBuffers to present. UpdateDrawableSize keeps the drawable size and
 * the game's area, which pointer conversion and the letterbox bars both rely on. A process-wide
 * flag lets one App at a time hold video.
 */
#include "engine/platform/App.h"

#include "engine/core/Check.h"
#include "engine/core/DriverCall.h"
#include "engine/core/Log.h"
#include "engine/platform/GlApi.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace es {

// Keeps SDL and GL types out of the header. The null handles and false flags also record how far
// OpenVideo got, so CloseVideo can undo just that much.
struct App::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInit = false;
    // True while this App holds g_videoOwned. CloseVideo does nothing without it.
    bool ownsVideo = false;
    // One fence per frame handed to the driver, oldest first: see LimitFramesInFlight.
    std::array<GLsync, App::MAX_FRAMES_IN_FLIGHT> inFlight{};
    // The slot to use next, which is also the oldest fence once the ring has filled.
    size_t nextFence = 0;

    // A driver whose swap does not wait for the picture (an offscreen surface, a software
    // rasteriser's worker threads) lets the game queue frame after frame ahead of the drawing: the
    // queued scenes pile up in memory and the frame times leave the drawing out. Before handing over
    // one more frame, wait until the frame MAX_FRAMES_IN_FLIGHT before it is drawn.
    void LimitFramesInFlight() {
#ifndef __EMSCRIPTEN__
        // With two slots, frames 0 and 1 fill the ring without waiting. Frame 2 then finds frame
        // 0's fence here, waits for it and takes its slot.
        GLsync& slot = inFlight[nextFence];
        if (slot) {
            constexpr GLuint64 ONE_SECOND_NS = 1'000'000'000;
            // The flush bit sends queued commands to the driver, since an unsent fence could not
            // complete. The result is not looked at: after one second the frame goes ahead, so a
            // stuck driver slows the game instead of hanging it.
            gl::glClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, ONE_SECOND_NS);
            gl::glDeleteSync(slot);
        }
        slot = gl::glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        nextFence = (nextFence + 1) % inFlight.size();
#endif
    }

    // Before the context goes: fences belong to it.
    void DropFences() {
        // Clearing the slots keeps a later LimitFramesInFlight from waiting on a deleted fence.
        for (GLsync& f : inFlight) {
            if (f) gl::glDeleteSync(f);
            f = nullptr;
        }
        nextFence = 0;
    }
};

namespace {

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

// The GL entry points are process-wide, so one App at a time may own the window and context.
bool g_videoOwned = false;

// A plain function whose address gl::Load can take. SDL looks names up for the current context, so
// one must exist first.
void* GetProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// This and StopText are lent to the screen keyboard as callbacks by OpenVideo and withdrawn by
// CloseVideo.
void StartText() {
    SDL_StartTextInput();
}
void StopText() {
    SDL_StopTextInput();
}

} // namespace

App::App(const AppSettings& settings) : _settings(settings), _sdl(std::make_unique<Sdl>()) {
    // The settings' size stands in until a real drawable is measured. OpenVideo measures only
    // after its last failure exit, so a headless fallback still reports these values.
    _pixelWidth = _drawableWidth = settings.width;
    _pixelHeight = _drawableHeight = settings.height;
    _area = {0, 0, settings.width, settings.height};
    AppMode want = settings.mode;
    if (want == AppMode::Auto) {
        want = HasDisplay()            ? AppMode::Window
               : settings.wantPictures ? AppMode::Offscreen
                                       : AppMode::Headless;
    }
    // Leaves before the ownership check, which is why headless Apps can exist beside one with
    // video.
    if (want == AppMode::Headless) {
        _mode = AppMode::Headless;
        return;
    }
    ES_ASSERT(!g_videoOwned, "a second App asked for a window or an offscreen context while another has one; "
                             "keep one App with video (headless Apps may be added freely)");
    g_videoOwned = true;
    // Set before OpenVideo runs, because CloseVideo tests it when cleaning up after a failure.
    _sdl->ownsVideo = true;
    if (!OpenVideo(want)) {
        Log::Warning("No OpenGL ES 3.0 context (" + _fallbackReason +
                     "); running headless, nothing is drawn.");
        // Must come before ownsVideo is cleared, or it would return at once and leave the
        // half-opened window or context behind. Giving up the claim then lets another App try for
        // video.
        CloseVideo();
        _sdl->ownsVideo = false;
        g_videoOwned = false;
        _mode = AppMode::Headless;
    }
}

App::~App() {
    // Closes first, while ownsVideo is still set, and then frees the claim for the next App. After
    // a headless start both lines do nothing.
    CloseVideo();
    if (_sdl->ownsVideo) g_videoOwned = false;
}

// On failure this returns false with _fallbackReason filled and leaves whatever was already opened
// for the caller to close. The steps depend on each other: video, window, context, then GL
// functions.
bool App::OpenVideo(AppMode mode) {
    // The offscreen driver has to be chosen before SDL's video starts.
    if (mode == AppMode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Mesa: never hand out more than the phones have.
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    // Stops SDL from making mouse events out of touches and touches out of mouse events. Otherwise
    // one tap could arrive twice, as pointer 0 and as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _fallbackReason = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // Set only after success, so that CloseVideo does not quit a subsystem that was not started.
    _sdl->videoInit = true;

    // High-DPI windows may have more pixels than points, so PollEvents has to scale mouse
    // positions.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (mode == AppMode::Offscreen) flags |= SDL_WINDOW_HIDDEN;

    int width = _settings.width, height = _settings.height;
    SDL_DisplayMode desktop;
    // An offscreen surface keeps the size asked for, and so does a window when the desktop size
    // cannot be read.
    if (mode == AppMode::Window && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        FitToDisplay(width, height, desktop.w, desktop.h);
        if (height != _settings.height)
            Log::Info("window " + std::to_string(width) + "x" + std::to_string(height) + " to fit the " +
                      std::to_string(desktop.w) + "x" + std::to_string(desktop.h) + " display");
    }

    int samples = _settings.msaaSamples;
    // The second round exists for refused multisampling. With 4 samples asked, round one tries 4
    // and round two tries 0; with 0 asked, the loop ends after round one whatever the outcome.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        _sdl->window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (_sdl->window) _sdl->context = SDL_GL_CreateContext(_sdl->window);
        // A window without a context can remain when 0 samples also fail. The checks below report
        // it and CloseVideo destroys it.
        if (_sdl->context || samples == 0) break;
        // The driver refused multisampling: try once more without it.
        Log::Warning("MSAA x" + std::to_string(samples) + " refused (" + SDL_GetError() + "); using none.");
        // The pixel format is fixed when a window is created, so changing the sample count needs a
        // new window, not just a new context.
        if (_sdl->window) SDL_DestroyWindow(_sdl->window);
        _sdl->window = nullptr;
        samples = 0;
    }
    if (!_sdl->window) {
        _fallbackReason = std::string("window: ") + SDL_GetError();
        return false;
    }
    if (!_sdl->context) {
        _fallbackReason = std::string("GL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    const char* missing = nullptr;
    // Runs once the context exists, since creating it also made it current. If the loader names no
    // missing function, the reason shows a question mark.
    if (!gl::Load(&GetProc, &missing)) {
        _fallbackReason = std::string("driver lacks ") + (missing ? missing : "?");
        return false;
    }
    // The count requested in the round that worked, so 0 after a refusal. The driver is not asked
    // what it really gave.
    _msaaSamples = samples;
#ifndef __EMSCRIPTEN__
    // A browser paces frames itself (its animation frames follow the display).
    if (_settings.vsync) SDL_GL_SetSwapInterval(1);
#endif
    // Set after the last failure exit, so HasGL() turns true only once the context and its
    // functions are ready.
    _mode = mode;
    _keyboard.startTextInput = &StartText;
    _keyboard.stopTextInput = &StopText;
    SDL_StopTextInput(); // SDL starts with text input on for desktop windows
    // Needed before the log line below, which prints the measured size instead of the settings'
    // size.
    UpdateDrawableSize();
    const char* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
    Log::Info(std::string("GL: ") + (version ? version : "?") + ", " + std::to_string(_pixelWidth) + "x" +
              std::to_string(_pixelHeight) + (mode == AppMode::Offscreen ? " offscreen" : ""));
    return true;
}

// Undoes OpenVideo in reverse and copes with a start that stopped halfway, since each part is
// tested first. Handles are reset at the end, so a repeated call finds nothing left to destroy.
void App::CloseVideo() {
    if (!_sdl->ownsVideo) return; // a headless App never touched SDL video or GL
    if (_sdl->context) {
        // Fences go while the GL functions are still loaded and the context is alive. If loading
        // the functions was what failed, no frame has been swapped, so the slots are empty and no
        // GL call is made.
        _sdl->DropFences();
        gl::Unload();
    }
    _keyboard.startTextInput = nullptr;
    _keyboard.stopTextInput = nullptr;
    if (_sdl->context) SDL_GL_DeleteContext(_sdl->context);
    if (_sdl->window) SDL_DestroyWindow(_sdl->window);
    if (_sdl->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _sdl->context = nullptr;
    _sdl->window = nullptr;
    _sdl->videoInit = false;
}

// One scale for both sides keeps the shape, and the 1.0 in the minimum prevents enlarging. For
// 540x1170 on a 1920x1080 display the height decides: 972 / 1170 is about 0.831, giving 449x972.
// Sizes of zero or less are left untouched.
void App::FitToDisplay(int& width, int& height, int displayWidth, int displayHeight) {
    if (width <= 0 || height <= 0 || displayWidth <= 0 || displayHeight <= 0) return;
    double scale = std::min({1.0, 0.9 * displayHeight / height, 0.9 * displayWidth / width});
    width = std::max(1, int(std::lround(width * scale)));
    height = std::max(1, int(std::lround(height * scale)));
}

// A square drawable counts as portrait and is used whole, as is any drawable when the aspect is
// not between 0 and 1.
PixelRect App::Letterbox(int drawableWidth, int drawableHeight, float portraitAspect) {
    if (drawableWidth <= drawableHeight || portraitAspect <= 0 || portraitAspect >= 1)
        return {0, 0, drawableWidth, drawableHeight};
    // Full height is kept and the width follows from it. At 1920x1080 with 540/1170 the area is
    // 498 wide and starts at x = 711.
    int width = std::max(1, int(std::lround(double(drawableHeight) * portraitAspect)));
    return {(drawableWidth - width) / 2, 0, width, drawableHeight};
}

// Runs when video opens and whenever the window changes size. Without a window the sizes from the
// constructor stay.
void App::UpdateDrawableSize() {
    if (!_sdl->window) return;
    SDL_GL_GetDrawableSize(_sdl->window, &_drawableWidth, &_drawableHeight);
    // A height of zero or less gives 1, which Letterbox answers with the whole drawable.
    float aspect = _settings.height > 0 ? float(_settings.width) / float(_settings.height) : 1.0f;
    _area = Letterbox(_drawableWidth, _drawableHeight, aspect);
    _pixelWidth = _area.width;
    _pixelHeight = _area.height;
}

void App::RequestQuit() {
    if (_quit) return;
    // Set before the callback, so the callback runs once at most and may itself call RequestQuit
    // without recursing.
    _quit = true;
    if (_onQuit) _onQuit();
}

void App::InjectEvent(const RawInputEvent& event) {
    // Held in its own list because PollEvents empties _events before it refills it.
    _injected.push_back(event);
}

void App::PollEvents() {
    _events.clear();
    // Injected events come first in the frame, ahead of SDL's, with their positions taken as
    // given. The swap leaves _injected empty, so each is delivered once. Headless runs stop after
    // this.
    _events.swap(_injected);
    if (!_sdl->videoInit) return;

    auto pointer = [this](RawInputEvent::Kind kind, int id, float x, float y) {
        RawInputEvent e;
        e.kind = kind;
        e.pointerId = id;
        e.x = x;
        e.y = y;
        _events.push_back(std::move(e));
    };
    auto key = [this](RawInputEvent::Kind kind, std::string name) {
        RawInputEvent e;
        e.kind = kind;
        e.key = std::move(name);
        _events.push_back(std::move(e));
    };
    // Window points to pixels of the game's area, flipped so y grows upwards.
    int winW = 1, winH = 1;
    SDL_GetWindowSize(_sdl->window, &winW, &winH);
    // Pixels per window point: a 540-point window with a 1080-pixel drawable gives 2.
    float sx = winW > 0 ? float(_drawableWidth) / float(winW) : 1.0f;
    float sy = winH > 0 ? float(_drawableHeight) / float(winH) : 1.0f;
    // Take an 800x600 drawable at scale 2 with the area starting at x = 261. The mouse at
    // (200,100) becomes x = 400 - 261 = 139 and y = 600 - 200 = 400.
    auto flipMouse = [&](int x, int y, float& ox, float& oy) {
        ox = float(x) * sx - float(_area.x);
        oy = float(_drawableHeight) - float(y) * sy - float(_area.y);
    };
    auto onBar = [this](float x, float y) {
        return x < 0 || y < 0 || x >= float(_pixelWidth) || y >= float(_pixelHeight);
    };
    // Returns the pointer id, which is the index plus one because 0 belongs to the mouse. An
    // unknown finger gets -1 unless `create` is set.
    auto fingerSlot = [this](SDL_FingerID id, bool create) -> int {
        for (size_t i = 0; i < _fingers.size(); ++i)
            if (_fingers[i] == static_cast<long long>(id)) return int(i) + 1;
        if (!create) return -1;
        // Freed slots are reused lowest first, so ids stay small. If fingers A and B hold 1 and 2
        // and A lifts, the next finger gets 1.
        for (size_t i = 0; i < _fingers.size(); ++i)
            if (_fingers[i] == -1) {
                _fingers[i] = static_cast<long long>(id);
                return int(i) + 1;
            }
        _fingers.push_back(static_cast<long long>(id));
        return int(_fingers.size());
    };

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        float x = 0, y = 0;
        switch (ev.type) {
        case SDL_QUIT:
            // Goes through RequestQuit so that closing the window also runs the quit callback.
            RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _paused = true;
            // The keyboard is told as well as the game being paused; returning to the foreground
            // only lifts the pause.
            _keyboard.OnFocusLost();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _paused = false;
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                _paused = true;
                _keyboard.OnFocusLost();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                _paused = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateDrawableSize();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as a pointer. Mouse events that SDL derived from touches
            // are skipped, as the finger cases handle those.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            flipMouse(ev.button.x, ev.button.y, x, y);
            // Only the press is dropped on a bar. A release there still goes out, so a drag that
            // began in the game's area and ended outside it is not left held down.
            if (ev.type == SDL_MOUSEBUTTONDOWN && onBar(x, y)) break;
            pointer(ev.type == SDL_MOUSEBUTTONDOWN ? RawInputEvent::Kind::PointerDown
                                                   : RawInputEvent::Kind::PointerUp,
                    0, x, y);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            flipMouse(ev.motion.x, ev.motion.y, x, y);
            // Moves are sent with no button held too, and over the bars, where x can be negative
            // or beyond the width.
            pointer(RawInputEvent::Kind::PointerMove, 0, x, y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are 0..1 of the window.
            x = ev.tfinger.x * float(_drawableWidth) - float(_area.x);
            y = (1.0f - ev.tfinger.y) * float(_drawableHeight) - float(_area.y);
            if (ev.type == SDL_FINGERDOWN && onBar(x, y)) break;
            // Only a press may claim a slot. A finger whose press fell on a bar therefore has
            // none, and its later moves and release are dropped below.
            int slot = fingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            RawInputEvent::Kind kind = ev.type == SDL_FINGERDOWN ? RawInputEvent::Kind::PointerDown
                                       : ev.type == SDL_FINGERUP ? RawInputEvent::Kind::PointerUp
                                                                 : RawInputEvent::Kind::PointerMove;
            pointer(kind, slot, x, y);
            // Released after the event is queued, so PointerUp still carries the finger's id.
            if (ev.type == SDL_FINGERUP) _fingers[size_t(slot - 1)] = -1;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::string name = SDL_GetKeyName(ev.key.keysym.sym);
            if (ev.type == SDL_KEYDOWN) {
                // Auto-repeat is hidden from the game's KeyDown events but still passed to the
                // screen keyboard, so holding a key can repeat an edit there.
                if (ev.key.repeat == 0) key(RawInputEvent::Kind::KeyDown, name);
                _keyboard.OnKey(name);
            } else {
                key(RawInputEvent::Kind::KeyUp, name);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Typed text goes to the event list and to the screen keyboard alike.
            key(RawInputEvent::Kind::Text, ev.text.text);
            _keyboard.OnText(ev.text.text);
            break;
        default:
            break;
        }
    }
}

// The order matters: present the frame, fence it, prepare the bars for the next one, then sleep.
// Each step drops out when there is no window, context or cap, so headless Apps can call this too.
void App::SwapBuffers() {
    if (_sdl->window) {
        DriverCall inDriver; // the swap is the driver's work
        SDL_GL_SwapWindow(_sdl->window);
    }
    if (_sdl->context) _sdl->LimitFramesInFlight();
    if (_sdl->context && !(_area == PixelRect{0, 0, _drawableWidth, _drawableHeight})) {
        // Letterboxed: the bars of the next frame are black; the renderer draws inside the area.
        gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // A clear is cut off by the scissor box but not by the viewport, so the scissor must be
        // off to reach the bars. Binding, scissor and viewport stay changed for whoever draws
        // next.
        gl::glDisable(GL_SCISSOR_TEST);
        gl::glViewport(0, 0, _drawableWidth, _drawableHeight);
        gl::glClearColor(0, 0, 0, 1);
        gl::glClear(GL_COLOR_BUFFER_BIT);
    }
#ifdef __EMSCRIPTEN__
    return; // the browser calls the next frame when the display wants one; sleeping would block the page
#endif
    if (_settings.maxFps <= 0 || _mode != AppMode::Window) return;
    // Vsync may be off or ignored by the driver: sleep the rest of the frame budget.
    double budget = 1.0 / double(_settings.maxFps);
    double freq = double(SDL_GetPerformanceFrequency());
    double now = double(SDL_GetPerformanceCounter()) / freq;
    // At 60 fps the budget is 16.67 ms. If 10 ms have passed since the last swap, the remaining
    // 6.67 is cut to a 6 ms sleep. A stored time of 0 marks the first frame, which does not sleep.
    if (_lastSwapSeconds > 0 && now - _lastSwapSeconds < budget) {
        SDL_Delay(Uint32((budget - (now - _lastSwapSeconds)) * 1000.0));
        now = double(SDL_GetPerformanceCounter()) / freq;
    }
    // Taken after the sleep, so the next budget starts at the moment this frame ended.
    _lastSwapSeconds = now;
}

// Asks for the display the window is on now, which may change as it is moved. Without a window, or
// when SDL cannot tell, the drawable's width is returned.
int App::ScreenWidth() const {
    SDL_DisplayMode m;
    if (_sdl->window && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(_sdl->window), &m) == 0)
        return m.w;
    return _drawableWidth;
}

// Follows the same path as ScreenWidth, falling back to the drawable's height.
int App::ScreenHeight() const {
    SDL_DisplayMode m;
    if (_sdl->window && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(_sdl->window), &m) == 0)
        return m.h;
    return _drawableHeight;
}

} // namespace es
