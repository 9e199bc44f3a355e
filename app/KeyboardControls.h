// Desktop keyboard play: arrow keys or WASD steer (fed into the joystick's reports), 1 to 4 press
// the element buttons, Escape the in-game back button, Enter the play, next and retry buttons.
#pragma once

#include "engine/core/Math.h"

namespace es {
class World;
}

namespace app {

class KeyboardControls {
public:
    // Reads this frame's keys (after the input stage of the previous frame) and acts.
    void Update(es::World& world);

private:
    bool _steering = false;
};

} // namespace app
