// The autoplay bot: plays the game through the inputs a player has. Each frame it looks at the
// game, then taps buttons and drags the joystick by injecting touches into the engine's input
// (the same path the window's touches take). Without a power it presses an element button that
// hands the level's source over, then closes in on the enemies and lets the character fire; it goes
// from home to play, through a win or a loss and home again.
//
// Between levels, on the home screen: after a win it opens the skill screen and watches one
// rewarded video for the next level of the element it fired most in that level ("skill Water -> 2");
// then it takes the first bonus the home screen offers ("bonus Pet"), and plays. It closes every
// video as a player does, with the close button once the countdown has run out.
//
// Choosing an element: of the buttons the level offers and has unlocked, the newest element (the
// highest unlock level) first, then the others in turn, newest to oldest, one per power that runs
// dry. Each power keeps its own distance: fire balls and bolts from afar, a jet within its reach
// (the water cannon from beside its target, to push it over the side), the lightning ball right
// into the enemies.
#pragma once

#include "autoplay/RockPlay.h"
#include "autoplay/RunRecord.h"
#include "autoplay/Thumb.h"
#include "engine/core/Math.h"
#include "game/frame/Game.h"
#include "game/frame/PowerType.h"

#include <array>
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

namespace Orvel {
class APowerSource;
class EndManager;
} // namespace Orvel

namespace autoplay {

struct BotSettings {
    int levels = 1;           // levels to win; a lost level is played again (RunRecord gives up)
    float levelTimeout = 240; // seconds of game time before a level counts as lost
};

class Bot {
public:
    // ES_BOT_TRACE=1 in the environment prints what the bot sees once a second.
    explicit Bot(const BotSettings& settings)
        : _settings(settings), _record(settings.levels), _trace(std::getenv("ES_BOT_TRACE") != nullptr) {
        ReserveRoom();
    }

    // Looks at the game and queues this frame's touches. Call before each world step.
    void Feed(es::World& world);

    bool Finished() const { return _finished; }
    bool AllWon() const { return _record.AllWon(); }
    const RunRecord& Record() const { return _record; }
    // One line per level played, with the shots of each element (one per unit of ammunition the
    // character spent, one per boulder lifted): "level 7: won in 21.4 s (water 14, thunder 2)" or
    // "level 3: lost (fire 3)". A retried level has a line per try.
    const std::vector<std::string>& Lines() const { return _lines; }
    // One line per finale played, printed just before its level's line: "finale: 4 spots, 4 walls".
    const std::vector<std::string>& FinaleLines() const { return _finaleLines; }
    // The skills raised and the bonuses taken, in order: "skill Water -> 2", "bonus Pet".
    const std::vector<std::string>& Purchases() const { return _purchases; }
    // Prints the record's summary, once: when the run is over, or when the program stops it early.
    void PrintSummary();

private:
    enum class Phase { Idle, Playing };

    // Taps the middle of `button`; false when it cannot be tapped now (cooldown, hidden, not laid out).
    bool Tap(es::Input& input, es::ui::Button* button);
    // Taps a screen's button, then waits for the game to leave `state`.
    void PressMenu(es::Input& input, es::ui::Button* button, Orvel::Game::States state);
    void Steer(es::Input& input, es::Vec2 direction);
    void Release(es::Input& input);
    // Steers the character from `from` towards the mark `to`; lets go once it is there.
    void GoTo(es::Input& input, es::Vec3 from, es::Vec3 to);
    // The current step's area, as its enemies stood when the step came up (an enemy pushed or
    // thrown since then does not widen it).
    const Island& CurrentIsland();
    void Play(es::Input& input);
    void EndLevel(bool won);
    // The finale of the current level while it runs, or none.
    Orvel::EndManager* Finale() const;
    // Taps the finale button of the next spot's element once the hero has landed.
    void PlayFinale(es::Input& input, Orvel::EndManager& end);
    // The home screen's work before play: a skill after a win, then a bonus. True while it is busy.
    bool Shop(es::Input& input);
    bool ShopSkill(es::Input& input);
    bool ShopBonus(es::Input& input);
    void Purchase(const char* line);
    // The run's report lines and working lists get their room when the bot is made, so that
    // playing and reporting allocate nothing in the frames of the game.
    void ReserveRoom();
    // `text` in a string taken from the kept ones.
    std::string KeptLine(const char* text);
    // Unarmed with every element: walks to the nearest power source the level shows.
    bool SeekSource(es::Input& input);
    // Presses the next element button by the rule above; false when none is offered and unlocked.
    bool PressElement(es::Input& input);
    // Adds the ammunition the character spent since the last frame to the element counts.
    void CountShots();
    // How close the character should stand to its target with the power it holds (world units).
    float StandOff() const;
    // The source of the stored power the character fires now (the closest), or none.
    Orvel::APowerSource* HeldSource() const;
    bool HoldsWaterJet() const;

    void Finish();

    BotSettings _settings;
    RunRecord _record;
    RockPlay _rock;
    const void* _islandStep = nullptr; // the step whose area `_island` holds, for this level
    Island _island;
    Phase _phase = Phase::Idle;
    int _level = 0;
    double _levelStart = 0;
    bool _finished = false;
    bool _summaryPrinted = false;
    int _cooldown = 0;  // frames before the next tap
    Thumb _joystick{1}; // the finger on the joystick
    int _lastButton = -1;
    std::vector<std::string> _lines;
    std::vector<std::string> _finaleLines;
    bool _trace = false;
    size_t _enemiesSeen = 0;
    double _lastKillAt = 0;
    int _strafe = 0; // -1 left, 1 right, 0 none
    double _strafeUntil = 0;
    int _elementTurn = 0;                             // how many element buttons were pressed this level
    std::array<int, Orvel::ELEMENTS.size()> _shots{}; // this level's shots by element, in table order
    // The stored powers seen last frame: their source and the ammunition they had.
    std::vector<std::pair<const void*, std::pair<Orvel::PowerType, int>>> _ammoSeen, _ammoNow;
    const void* _finaleButton = nullptr; // the finale button aimed at last frame, and where it stood
    es::Vec4 _finaleRect{0};             // x, y, width, height in screen pixels
    int _finaleSpots = -1;               // spots reached when this level's throw began; -1 without a finale
    // Between levels: the element whose skill to raise (None: nothing to buy), whether the bonus
    // offer of this home screen was answered, and a purchase waiting for its video.
    Orvel::PowerType _skillToRaise = Orvel::PowerType::None;
    bool _bonusDone = false;
    enum class Waiting { None, Skill, Bonus } _waiting = Waiting::None;
    int _waitFrames = 0;  // frames left before the purchase is looked at (counted with no ad on)
    int _skillBefore = 0; // the element's level before its video
    std::string _bonusKey;
    std::vector<std::string> _purchases;
    std::vector<std::string> _spareLines; // empty, with room for a line each
    Orvel::Game::States _menuPressState = Orvel::Game::States::None;
    double _menuPressAt = 0; // real seconds of the last screen-button press, 0 when none is pending
};

} // namespace autoplay
