/*
 * Turns key presses into touches on the game's own buttons and joystick, once per frame. Update
 * first handles the main button, which works on several screens, then goes on to the level's keys
 * only while a level is being played. The joystick finger stays down between frames, so each path
 * that stops steering releases it, except when there is no input to release it into.
 */
#include "autoplay/KeyboardControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/UiJoystick.h"
#include "game/frame/Game.h"
#include "game/frame/Screen.h"
#include "game/menus/BtPower.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuPause.h"
#include "game/menus/MenuWin.h"

namespace autoplay {
namespace {
using Orvel::Game;

// A null component counts as hidden, so callers can pass a button or panel without checking it
// first.
bool Shown(const es::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

// The button Enter and Space stand for on the screen shown now.
es::ui::Button* MainButton(Game& game) {
    switch (game.state()) {
    case Game::States::Home:
        return game.menuHome ? game.menuHome->bPlay.Get() : nullptr;
    case Game::States::Win:
        return game.menuWin ? game.menuWin->bNext.Get() : nullptr;
    case Game::States::Lose:
        return game.menuLose ? game.menuLose->bRetry.Get() : nullptr;
    case Game::States::Playing: {
        // During a level the main button exists only while the pause panel is up, so Enter and
        // Space do nothing in running play.
        Orvel::MenuPause* pause = game.menuGame ? game.menuGame->menuPause.Get() : nullptr;
        return Shown(pause) ? pause->bResume.Get() : nullptr;
    }
    default:
        return nullptr;
    }
}
} // namespace

bool KeyboardControls::Quit(const es::Input& input) {
    // Q has to go down while Ctrl is held; pressing Ctrl after Q does not quit.
    return (input.GetKey("left ctrl") || input.GetKey("right ctrl")) && input.GetKeyDown("q");
}

void KeyboardControls::Tap(es::Input& input, es::ui::Button* button) {
    if (!Shown(button)) return;
    auto* rect = button->GetComponent<es::ui::RectTransform>();
    if (!rect) return;
    es::Rect r = rect->screenRect();
    es::Vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Down and up in one frame: the input spreads them over two, like a quick tap.
    Thumb(TAP_FINGER).Tap(input, at);
}

void KeyboardControls::Steer(es::Input& input, es::Vec2 direction) {
    float h = static_cast<float>(Orvel::Screen::height);
    // The lower middle of the screen, clear of the element buttons and the corner buttons.
    _steer.Drag(input, {Orvel::Screen::width * 0.5f, h * 0.42f}, direction);
}

void KeyboardControls::Release(es::Input& input) {
    _steer.Release(input);
}

void KeyboardControls::Update(es::World& world) {
    auto* input = world.FindService<es::Input>();
    Game* game = Orvel::OvBehaviour::GAME.Get();
    if (!input) return;
    if (!game) {
        Release(*input);
        return;
    }
    // Runs before the check for Playing, because the home, win and lose screens need it too.
    if (input->GetKeyDown("return") || input->GetKeyDown("space")) Tap(*input, MainButton(*game));
    Orvel::MenuGame* menu = game->menuGame.Get();
    if (game->state() != Game::States::Playing || !menu) {
        Release(*input);
        return;
    }
    Orvel::MenuPause* pause = menu->menuPause.Get();
    bool paused = Shown(pause);
    // On the pause panel P gives a null button, which Tap ignores, so only Escape resumes.
    if (input->GetKeyDown("p") || input->GetKeyDown("escape"))
        Tap(*input,
            paused ? (input->GetKeyDown("escape") ? pause->bResume.Get() : nullptr) : menu->bPause.Get());

    static const char* ELEMENT_KEYS[] = {"1", "2", "3", "4"};
    // Keys follow the order of the children under ButtonPower: "1" is child 0. With fewer than
    // four children the extra keys do nothing.
    for (int i = 0; i < 4; ++i)
        if (input->GetKeyDown(ELEMENT_KEYS[i]) && menu->ButtonPower && i < menu->ButtonPower->ChildCount())
            if (auto* bt = menu->ButtonPower->Child(i)->GetComponent<Orvel::BtPower>())
                Tap(*input, bt->btPowerType.Get());

    es::Vec2 dir{0, 0};
    if (input->GetKey("left") || input->GetKey("a")) dir.x -= 1;
    if (input->GetKey("right") || input->GetKey("d")) dir.x += 1;
    if (input->GetKey("up") || input->GetKey("w")) dir.y += 1;
    if (input->GetKey("down") || input->GetKey("s")) dir.y -= 1;
    // Opposite keys cancel out to zero, which releases the joystick and also keeps normalize from
    // dividing by zero. Up and right together give (1, 1), scaled to about (0.71, 0.71), so a
    // diagonal pulls no harder than a straight direction.
    if (dir != es::Vec2(0, 0) && !paused)
        Steer(*input, glm::normalize(dir));
    else
        Release(*input);
}

} // namespace autoplay
