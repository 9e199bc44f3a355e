/*
 * Runs the pan state machine once per frame over the touches it is given. Update first clears a
 * finished gesture, then measures the tracked fingers, drops the released ones, adopts new ones
 * and finally decides the state. SetState stores the state before it notifies listeners, while the
 * returns to Possible are silent.
 */
#include "engine/input/PanRecognizer.h"

#include "engine/core/Guard.h"
#include "engine/input/GestureManager.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace es {

PanRecognizer::~PanRecognizer() {
    if (_manager) _manager->RemoveRecognizer(this);
}

void PanRecognizer::enabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    if (!on) {
        // Listeners still see the tracked touches here, as they are cleared afterwards. A pan that
        // has not begun is dropped without an event.
        if (IsExecuting()) SetState(GestureState::Cancelled);
        _tracked.clear();
    }
}

void PanRecognizer::Reset() {
    _tracked.clear();
    _state = GestureState::Possible;
    _translation = _delta = _velocity = Vec2(0);
}

void PanRecognizer::SetState(GestureState s) {
    _state = s;
    Guarded(nullptr, "PanRecognizer.stateUpdated", [&] { stateUpdated.Invoke(*this); });
}

void PanRecognizer::Update(const std::vector<const Touch*>& touches, float unscaledDelta) {
    if (_state == GestureState::Ended || _state == GestureState::Cancelled ||
        _state == GestureState::Failed) {
        // A finished state stays readable until this update. Fingers still down are then adopted
        // afresh, as a new gesture with its own start point. This precedes the enabled check, so a
        // disabled recogniser returns to Possible too.
        _state = GestureState::Possible;
        _tracked.clear();
        _translation = _delta = _velocity = Vec2(0);
    }
    if (!_enabled) return;

    auto find = [&](int id) -> const Touch* {
        for (const Touch* t : touches)
            if (t->fingerId == id) return t;
        return nullptr;
    };
    auto gone = [](const Touch* t) {
        return !t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
    };

    // Mean movement of the touches already tracked (seenCount of them are still reported); fingers
    // joining this frame do not count yet.
    Vec2 moved(0);
    int seenCount = 0;
    bool anyCanceled = false;
    Vec2 releasedSum(0);
    for (auto& tr : _tracked) {
        const Touch* t = find(tr.fingerId);
        if (!t) continue;
        // Movement is summed per finger, not taken from the centroid: if one finger moves 10
        // pixels while another joins 200 away, the delta is 10.
        moved += t->position - tr.last;
        ++seenCount;
        tr.last = t->position;
        anyCanceled |= t->phase == TouchPhase::Canceled;
        releasedSum += t->position;
    }
    // Taken before the erase below, which would lose the lifted fingers' last positions. The max
    // avoids dividing by zero when no tracked finger was reported.
    Vec2 releasedFocus = _tracked.empty() ? _focus : releasedSum / float(std::max(seenCount, 1));
    std::erase_if(_tracked, [&](const Tracked& tr) { return gone(find(tr.fingerId)); });

    bool wasIdle = _state == GestureState::Possible && seenCount == 0;
    for (const Touch* t : touches) {
        if (int(_tracked.size()) >= maximumTouches) break;
        if (gone(t)) continue;
        bool known = std::any_of(_tracked.begin(), _tracked.end(),
                                 [&](const Tracked& tr) { return tr.fingerId == t->fingerId; });
        // Starting from the current position means a new finger adds no movement until the next
        // update.
        if (!known) _tracked.push_back({t->fingerId, t->position});
    }

    if (_tracked.empty()) {
        if (seenCount == 0) return; // nothing was tracked
        _focus = releasedFocus;
        if (IsExecuting()) {
            _delta = seenCount ? moved / float(seenCount) : Vec2(0);
            _translation += _delta;
            SetState(anyCanceled ? GestureState::Cancelled : GestureState::Ended);
        } else {
            // A tap that never reached the threshold ends here.
            SetState(GestureState::Failed);
        }
        return;
    }

    Vec2 sum(0);
    for (auto& tr : _tracked)
        sum += tr.last;
    _focus = sum / float(_tracked.size());
    if (wasIdle) {
        _start = _focus;
        _translation = _delta = _velocity = Vec2(0);
        // With a zero threshold and enough fingers, control falls through and the pan begins in
        // this same update, with zero translation.
        if (startThreshold > 0 || int(_tracked.size()) < minimumTouches) return;
    }
    _delta = seenCount ? moved / float(seenCount) : Vec2(0);
    _translation += _delta;
    _velocity = unscaledDelta > 0 ? _delta / unscaledDelta : Vec2(0);

    // Losing one finger of a two-finger minimum ends the pan even though the other is still down.
    if (IsExecuting() && int(_tracked.size()) < minimumTouches) {
        SetState(GestureState::Ended);
        return;
    }
    if (_state == GestureState::Possible) {
        // The net distance counts, not the path: a translation of (6, 8) has length 10 and meets
        // the default threshold, while moving out and back cancels out.
        if (int(_tracked.size()) >= minimumTouches && glm::length(_translation) >= startThreshold)
            SetState(GestureState::Began);
    } else if (_delta != Vec2(0)) {
        SetState(GestureState::Changed);
    }
}

} // namespace es
