/*
 * Turns queued raw events into per-frame touch, mouse and key state. Inject only appends to the
 * queue; ProcessFrame, once per frame, clears the one-frame flags, ages the fingers, applies
 * events in order until Apply refuses one, then copies the fingers into the touch list that
 * callers read. The finger records carry what lasts between frames, such as claims and the time
 * since the last change.
 */
#include "engine/input/Input.h"

#include "engine/core/Check.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cctype>

namespace es {

Input::Input(World& world) {
    // Room for a frame's events and for every finger a screen tracks: input in play allocates nothing.
    _queue.reserve(EVENT_ROOM);
    _applying.reserve(EVENT_ROOM);
    _fingers.reserve(FINGER_ROOM);
    _touches.reserve(FINGER_ROOM);
    world.AddStage(
        Stage::Input, [this] { ProcessFrame(); }, STAGE_ORDER);
}

Input& Input::Current() {
    World* w = World::Current();
    ES_ASSERT(w != nullptr, "Input::Current() called with no world running; create a World first");
    return w->Service<Input>();
}

void Input::Inject(const RawInputEvent& event) {
    _queue.push_back(event);
}

void Input::Inject(const std::vector<RawInputEvent>& events) {
    _queue.insert(_queue.end(), events.begin(), events.end());
}

void Input::CancelAllTouches() {
    // Only a flag: the next ProcessFrame cancels the fingers known by then, before it applies
    // queued events, so a press still in the queue is not cancelled.
    _cancelPending = true;
}

void Input::SetScreenSize(int width, int height) {
    ES_ASSERT(width > 0 && height > 0, "Input::SetScreenSize needs a positive width and height in pixels");
    _screenWidth = width;
    _screenHeight = height;
}

const Touch& Input::GetTouch(int index) const {
    ES_ASSERT(index >= 0 && index < touchCount(), "Input::GetTouch index is outside 0..touchCount()-1");
    return _touches[size_t(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
    for (auto& t : _touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::ClaimTouch(int fingerId) {
    // The claim lives in the finger record and goes with it, so a later press with the same id
    // starts unclaimed. An unknown id is ignored.
    if (Finger* f = FindFinger(fingerId)) f->claimed = true;
}

bool Input::IsTouchClaimed(int fingerId) const {
    for (auto& f : _fingers)
        if (f.touch.fingerId == fingerId) return f.claimed;
    return false;
}

Input::Finger* Input::FindFinger(int id) {
    for (auto& f : _fingers)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

std::string Input::KeyName(std::string_view platformName) {
    std::string s(platformName);
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Input::GetKey(std::string_view name) const {
    return _keysHeld.count(KeyName(name)) > 0;
}
bool Input::GetKeyDown(std::string_view name) const {
    return _keysDown.count(KeyName(name)) > 0;
}
bool Input::GetKeyUp(std::string_view name) const {
    return _keysUp.count(KeyName(name)) > 0;
}

void Input::UpdateMouseFrom(const Finger& f, bool down, bool up) {
    bool isMouse = f.touch.fingerId == 0;
    // The first finger to go down holds the mouse until it is released. With fingers 1 and 2 down,
    // lifting 1 frees the mouse, but 2 does not take over, since only a new press can.
    if (down && _mouseFinger < 0 && (isMouse || simulateMouseWithTouches)) {
        _mouseFinger = f.touch.fingerId;
        _mouseHeld = true;
        _mouseDown = true;
    }
    if (_mouseFinger != f.touch.fingerId) return;
    // Set before the release is handled, so the frame with the button-up flag also has the
    // position of the release.
    _mousePosition = f.touch.position;
    if (up) {
        _mouseHeld = false;
        _mouseUp = true;
        _mouseFinger = -1;
    }
}

bool Input::Apply(const RawInputEvent& e) {
    using K = RawInputEvent::Kind;
    Vec2 p(e.x, e.y);
    switch (e.kind) {
    case K::PointerDown: {
        if (Finger* f = FindFinger(e.pointerId)) {
            // Released this frame: the new press starts next frame. Still held: a repeat, ignored.
            return !(f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled);
        }
        Finger f;
        f.touch.fingerId = e.pointerId;
        f.touch.phase = TouchPhase::Began;
        f.touch.position = f.touch.startPosition = p;
        f.changedThisFrame = true;
        _fingers.push_back(f);
        UpdateMouseFrom(_fingers.back(), true, false);
        return true;
    }
    case K::PointerMove: {
        Finger* f = FindFinger(e.pointerId);
        if (!f) {
            if (e.pointerId == 0 && _mouseFinger < 0) _mousePosition = p; // hovering mouse
            return true;
        }
        if (f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled) return true;
        // Adds up over the frame's moves: 100 to 104 to 110 gives a delta of 10, not 6.
        f->touch.deltaPosition += p - f->touch.position;
        f->touch.position = p;
        // A move in the same frame as the press must not hide Began from readers.
        if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
        f->changedThisFrame = true;
        UpdateMouseFrom(*f, false, false);
        return true;
    }
    case K::PointerUp: {
        Finger* f = FindFinger(e.pointerId);
        if (!f || f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled) return true;
        // For a tap queued whole, frame 1 applies the press and refuses the release, frame 2 shows
        // Ended, and frame 3 drops the finger.
        if (f->touch.phase == TouchPhase::Began) return false; // let Began show for one frame first
        f->touch.deltaPosition += p - f->touch.position;
        f->touch.position = p;
        f->touch.phase = TouchPhase::Ended;
        f->changedThisFrame = true;
        UpdateMouseFrom(*f, false, true);
        return true;
    }
    case K::KeyDown: {
        std::string k = KeyName(e.key);
        // A key released this frame cannot go down again until the next, so the two edges never
        // share a frame.
        if (_keysUp.count(k)) return false;
        // A repeated key-down finds the key already held and raises no second down edge.
        if (_keysHeld.insert(k).second) _keysDown.insert(k);
        return true;
    }
    case K::KeyUp: {
        std::string k = KeyName(e.key);
        if (_keysDown.count(k)) return false;
        // A release of a key that was not held raises no up edge.
        if (_keysHeld.erase(k)) _keysUp.insert(k);
        return true;
    }
    case K::Text:
        _inputString += e.key;
        return true;
    }
    return true;
}

void Input::ProcessFrame() {
    _keysDown.clear();
    _keysUp.clear();
    _inputString.clear();
    _mouseDown = _mouseUp = false;
    // Ended and canceled fingers were kept for one frame so that readers could see them; they go
    // before new events are applied, which frees their ids for new presses.
    std::erase_if(_fingers, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (auto& f : _fingers) {
        f.changedThisFrame = false;
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = Vec2(0);
        // Counts still frames too: a move after two still frames of 0.016 s reports a deltaTime of
        // 0.048.
        f.sinceChange += Time::unscaledDeltaTime;
        if (_cancelPending) {
            // Done ahead of the queue, so a waiting move or release for this finger finds it
            // Canceled and is dropped.
            f.touch.phase = TouchPhase::Canceled;
            f.changedThisFrame = true;
            if (_mouseFinger == f.touch.fingerId) UpdateMouseFrom(f, false, true);
        }
    }
    _cancelPending = false;

    // Events that must wait stay queued, with everything after them, so their order is kept.
    _applying.swap(_queue);
    _queue.clear();
    size_t i = 0;
    for (; i < _applying.size(); ++i)
        if (!Apply(_applying[i])) break;
    // The refused event and its followers go ahead of anything newer. If the third of five is
    // refused, i is 2 and the last three return; if none is, the range is empty.
    _queue.insert(_queue.begin(), _applying.begin() + long(i), _applying.end());
    _applying.clear();

    _touches.clear();
    for (auto& f : _fingers) {
        if (f.changedThisFrame) {
            f.touch.deltaTime = f.sinceChange;
            f.sinceChange = 0;
        }
        _touches.push_back(f.touch);
    }
}

} // namespace es
