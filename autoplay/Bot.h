// The autoplay bot: plays the game through the inputs a player has. Each frame it looks at the
// game, then taps buttons and drags the joystick by injecting touches into the engine's input
// (the same path the window's touches take). It walks to a power source of its element, presses
// the element button that hands the level's source over, closes in on the enemies and lets the
// character fire; it goes from home to play, through a win or a loss and home again.
#pragma once

#include "engine/core/Math.h"
#include "game/frame/Game.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace es {
class Input;
class World;
namespace ui {
class Button;
}
} // namespace es

namespace autoplay {

struct BotSettings {
    int levels = 1;           // levels to play (a lost level counts as played)
    float levelTimeout = 240; // seconds of game time before a level counts as lost
};

class Bot {
public:
    // ES_BOT_TRACE=1 in the environment prints what the bot sees once a second.
    explicit Bot(const BotSettings& settings)
        : _settings(settings), _trace(std::getenv("ES_BOT_TRACE") != nullptr) {}

    // Looks at the game and queues this frame's touches. Call before each world step.
    void Feed(es::World& world);

    bool Finished() const { return _finished; }
    bool AllWon() const { return _won == _settings.levels; }
    // One line per level played: "level 3: won in 41.2 s" or "level 3: lost".
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    enum class Phase { Idle, Playing };

    void Tap(es::Input& input, es::ui::Button* button);
    // Taps a screen's button, then waits for the game to leave `state`.
    void PressMenu(es::Input& input, es::ui::Button* button, Orvel::Game::States state);
    void Steer(es::Input& input, es::Vec2 direction);
    void Release(es::Input& input);
    void Play(es::Input& input);
    void EndLevel(bool won);

    BotSettings _settings;
    Phase _phase = Phase::Idle;
    int _level = 0;
    double _levelStart = 0;
    int _played = 0;
    int _won = 0;
    bool _finished = false;
    int _cooldown = 0;      // frames before the next tap
    bool _dragging = false; // the joystick finger is down
    es::Vec2 _dragOrigin{0, 0};
    int _lastButton = -1;
    std::vector<std::string> _lines;
    bool _trace = false;
    size_t _enemiesSeen = 0;
    double _lastKillAt = 0;
    int _strafe = 0; // -1 left, 1 right, 0 none
    double _strafeUntil = 0;
    Orvel::Game::States _menuPressState = Orvel::Game::States::None;
    double _menuPressAt = 0; // real seconds of the last screen-button press, 0 when none is pending
};

} // namespace autoplay
