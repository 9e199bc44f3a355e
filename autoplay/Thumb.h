// One finger on the screen, driven by injected touches: what the bot and the keyboard press the game
// with. Taps land and lift in one frame; the joystick drag lands first and moves from the next frame
// on, as a player's thumb does (a touch that lands already moved would begin the pan where it landed,
// with nothing to steer by).
#pragma once

#include "engine/core/Math.h"

namespace es {
class Input;
}

namespace autoplay {

class Thumb {
public:
    explicit Thumb(int finger) : _finger(finger) {}

    // Down and up at `at` (screen pixels) in the same frame.
    void Tap(es::Input& input, es::Vec2 at) const;
    // Holds the joystick: lands at `origin` on the first call, then pushes towards `direction`
    // (length 1 is full deflection on this screen).
    void Drag(es::Input& input, es::Vec2 origin, es::Vec2 direction);
    void Release(es::Input& input);
    // The platform cancelled every touch: the finger is gone without a release.
    void Forget() { _down = false; }
    bool Down() const { return _down; }

private:
    int _finger;
    bool _down = false;
    es::Vec2 _origin{0, 0};
};

} // namespace autoplay
