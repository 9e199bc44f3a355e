// DOTween: the world-wide tween controls: make a sequence, kill or query tweens by target or id.
// A target is whatever the tween was made on (DO* on a transform targets that transform, material
// tweens the material) or what SetTarget named. These act on the running world's tweens.
#pragma once

#include "engine/tween/Sequence.h"

#include <memory>
#include <string>

namespace es {

class Object;

class DOTween {
public:
    static es::Sequence Sequence();
    // Kills every tween whose target is `target` (with `complete`, each jumps to its end first).
    // Returns how many were killed.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const void* targetKey, bool complete = false);
    template <class T> static int Kill(const std::shared_ptr<T>& target, bool complete = false) {
        return Kill(static_cast<const void*>(target.get()), complete);
    }
    static int KillById(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    // True while `target` has a live tween that has not completed (paused ones count unless
    // `alsoCheckIfPlaying`).
    static bool IsTweening(const Object* target, bool alsoCheckIfPlaying = false);
    static bool IsTweening(const void* targetKey, bool alsoCheckIfPlaying = false);
    template <class T>
    static bool IsTweening(const std::shared_ptr<T>& target, bool alsoCheckIfPlaying = false) {
        return IsTweening(static_cast<const void*>(target.get()), alsoCheckIfPlaying);
    }
    // Live tweens of the running world (nested ones not counted).
    static int TotalActiveTweens();
};

} // namespace es
