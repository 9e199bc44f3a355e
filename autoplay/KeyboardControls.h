// Desktop keyboard play. Keys act as a finger would: they tap the button on screen and drag the
// joystick by injecting touches into the engine's input, the path the window's mouse and the bot
// take, so whatever covers a button (an ad, a popup, the pause panel) catches the key's tap too.
//   arrows or WASD   drag the joystick from a point in the lower middle of the screen
//   1 to 4           the element buttons
//   Enter, Space     the screen's main button: play, next, retry, resume
//   P                the pause button; Escape in a level too (the pause panel asks before leaving),
//                    and Escape on the pause panel resumes
//   Ctrl+Q           quits (Quit() reads it)
#pragma once

#include "autoplay/Thumb.h"
#include "engine/core/Math.h"

namespace es {
class Input;
class World;
namespace ui {
class Button;
}
} // namespace es

namespace autoplay {

class KeyboardControls {
public:
    // Finger ids of the key taps and of the key joystick (clear of the mouse and touch fingers).
    static constexpr int TAP_FINGER = 20;
    static constexpr int STEER_FINGER = 21;

    // Reads the keys of the last input stage and queues this frame's touches. Call before each world
    // step, after the platform's events were injected.
    void Update(es::World& world);
    // Ctrl+Q was pressed in the last input stage.
    static bool Quit(const es::Input& input);
    // The platform cancelled every touch (focus lost): the key joystick's finger is gone.
    void Forget() { _steer.Forget(); }

private:
    void Tap(es::Input& input, es::ui::Button* button);
    void Steer(es::Input& input, es::Vec2 direction);
    void Release(es::Input& input);

    Thumb _steer{STEER_FINGER};
};

} // namespace autoplay
