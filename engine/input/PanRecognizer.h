// A pan (drag) gesture over the touches the UI did not take. It waits in Possible until its touches'
// focus has moved startThreshold pixels from where they went down, then Began, Changed on each frame
// the focus moves (the state the game calls "executing"), and Ended when the touches are released
// (Cancelled when the platform cancelled them, Failed when they were released before it began). The
// next update after an end returns it to Possible.
//
// A recogniser is a plain object its owner keeps (usually as a member of a behaviour) and registers
// with the world's GestureManager; it unregisters itself when destroyed.
//
//   pan.startThreshold = 20;
//   pan.stateUpdated.AddListener(this, [this](PanRecognizer& p) { if (p.state() == GestureState::Changed) ...
//   }); world.Service<GestureManager>().AddRecognizer(&pan);
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <vector>

namespace es {

struct Touch;
class GestureManager;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };
// The game's name for Changed.
inline constexpr GestureState GESTURE_EXECUTING = GestureState::Changed;

class PanRecognizer {
public:
    PanRecognizer() = default;
    ~PanRecognizer();
    PanRecognizer(const PanRecognizer&) = delete;
    PanRecognizer& operator=(const PanRecognizer&) = delete;

    float startThreshold = 10; // pixels the focus must travel before the pan begins; 0 begins on touch
    int minimumTouches = 1;
    int maximumTouches = 2; // touches beyond this are left out of the focus

    // Raised on Began, on every frame with movement while Changed, and on Ended, Cancelled or Failed.
    Event<PanRecognizer&> stateUpdated;

    GestureState state() const { return _state; }
    bool IsExecuting() const { return _state == GestureState::Began || _state == GestureState::Changed; }
    // Screen pixels, origin bottom-left: the centroid of the tracked touches (their last positions
    // once released).
    Vec2 focusPoint() const { return _focus; }
    // Where the focus was when the touches went down.
    Vec2 startPoint() const { return _start; }
    // Focus movement since the touches went down, in pixels; fingers joining or leaving do not jump it.
    Vec2 translation() const { return _translation; }
    // Movement in the latest update, and that movement per second of real time.
    Vec2 deltaTranslation() const { return _delta; }
    Vec2 velocity() const { return _velocity; }
    int trackedTouchCount() const { return int(_tracked.size()); }

    // Off: an executing pan is cancelled and touches are ignored until it is on again.
    bool enabled() const { return _enabled; }
    void enabled(bool on);

    // Drops the tracked touches and returns to Possible without an event.
    void Reset();

    // One frame's touches that belong to gestures (the manager calls this).
    void Update(const std::vector<const Touch*>& touches, float unscaledDelta);

private:
    friend class GestureManager;
    struct Tracked {
        int fingerId;
        Vec2 last;
    };
    void SetState(GestureState s);

    GestureManager* _manager = nullptr;
    GestureState _state = GestureState::Possible;
    bool _enabled = true;
    std::vector<Tracked> _tracked;
    Vec2 _focus{0}, _start{0}, _translation{0}, _delta{0}, _velocity{0};
};

} // namespace es
