// Input: touches, the mouse and keys, fed once per frame from raw platform events, and the pan
// gesture built on them (PanRecognizer, GestureManager).
//
// Every event reaches the game through Input::Inject: the host passes each frame's App::Events(),
// tests and the autoplay bot inject their own, and all of them are applied together at the next
// frame's input stage. Positions are screen pixels, origin bottom-left, y up.
//
//   auto& input = world.Service<Input>();
//   input.Inject({RawInputEvent::Kind::PointerDown, 0, 100, 200});
//   world.Step(dt);                                  // input.touchCount() == 1, phase Began
//   if (input.GetKeyDown("escape")) ...
//
// Touches: the mouse is finger 0 and touch screens give fingers 1, 2, ... A touch is Began in the
// frame its pointer went down, Moved or Stationary while held, Ended (or Canceled) in the frame it
// was released, and gone the frame after. A press and release that arrive in the same frame are
// spread over two frames, so a quick tap is never lost. The mouse button state follows finger 0;
// with simulateMouseWithTouches the first touch of a touch screen drives it as well.
//
// Keys are named in lower case as the platform names them: "w", "a", "1", "up", "left", "escape",
// "return", "space", "left shift" ...
#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace es {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};      // screen pixels, origin bottom-left
    Vec2 deltaPosition{0}; // pixels moved since the previous frame
    Vec2 startPosition{0}; // where the finger went down
    float deltaTime = 0;   // seconds since this touch last changed (unscaled)
};

class Input : public WorldService {
public:
    // Runs first in the input stage; the UI's event system and the gestures read the result later in
    // the same stage.
    static constexpr int STAGE_ORDER = -100;

    explicit Input(World& world);

    // The Input of the running world.
    static Input& Current();

    // Queues a raw event for the next frame's input stage.
    void Inject(const RawInputEvent& event);
    void Inject(const std::vector<RawInputEvent>& events);

    // Screen size in pixels (the UI scales to it). Defaults to the 1248 × 2688 reference portrait screen
    // so headless runs lay the UI out at scale 1.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return _screenWidth; }
    int screenHeight() const { return _screenHeight; }

    // ---- touches (mouse included as finger 0), in order of arrival
    int touchCount() const { return int(_touches.size()); }
    const Touch& GetTouch(int index) const;
    // The touch with this finger id, or nullptr when that finger is not down (or just ended).
    const Touch* FindTouch(int fingerId) const;
    const std::vector<Touch>& touches() const { return _touches; }

    // Every finger down ends as Canceled at the next frame (focus lost, the game paused); gestures
    // cancel instead of ending and buttons do not click.
    void CancelAllTouches();

    // A touch claimed by someone (the UI) is theirs for its whole life; gestures skip it.
    void ClaimTouch(int fingerId);
    bool IsTouchClaimed(int fingerId) const;

    // ---- mouse (button 0 only: the platform reports one pointer per finger)
    bool GetMouseButton(int button) const { return button == 0 && _mouseHeld; }
    bool GetMouseButtonDown(int button) const { return button == 0 && _mouseDown; }
    bool GetMouseButtonUp(int button) const { return button == 0 && _mouseUp; }
    Vec2 mousePosition() const { return _mousePosition; }
    bool simulateMouseWithTouches = true;

    // ---- keys
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool anyKey() const { return !_keysHeld.empty(); }
    // Text typed this frame (UTF-8).
    const std::string& inputString() const { return _inputString; }

    // Applies the queued events (the input stage calls this once per frame).
    void ProcessFrame();

private:
    struct Finger {
        Touch touch;
        bool claimed = false;
        bool changedThisFrame = false;
        float sinceChange = 0;
    };
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const RawInputEvent& e);
    Finger* FindFinger(int id);
    void UpdateMouseFrom(const Finger& f, bool down, bool up);
    static std::string KeyName(std::string_view platformName);

    static constexpr size_t EVENT_ROOM = 64, FINGER_ROOM = 10;
    std::vector<RawInputEvent> _queue;
    std::vector<RawInputEvent> _applying;
    std::vector<Finger> _fingers;
    std::vector<Touch> _touches;
    int _screenWidth = 1248, _screenHeight = 2688;
    int _mouseFinger = -1; // finger driving the mouse state
    bool _cancelPending = false;
    bool _mouseHeld = false, _mouseDown = false, _mouseUp = false;
    Vec2 _mousePosition{0};
    std::unordered_set<std::string> _keysHeld, _keysDown, _keysUp;
    std::string _inputString;
};

} // namespace es
