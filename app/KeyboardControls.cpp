/*
 * Translates held and pressed keys into button clicks and joystick reports, so the game reacts as
 * it does to touches. Each update looks at the game's state first: menu keys work on the home, win
 * and lose screens, the rest only during play. One flag remembers whether a steering move is under
 * way.
 */
#include "app/KeyboardControls.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/characters/UiJoystick.h"
#include "game/frame/Game.h"
#include "game/menus/BtPower.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuWin.h"

namespace app {
namespace {
void Press(es::ui::Button* b) {
    // A key can press only what a finger could: hidden or disabled buttons and null are ignored.
    if (b && b->gameObject()->activeInHierarchy() && b->interactable) b->onClick.Invoke();
}
} // namespace

void KeyboardControls::Update(es::World& world) {
    auto* input = world.FindService<es::Input>();
    Orvel::Game* game = Orvel::OvBehaviour::GAME.Get();
    if (!input || !game) return;
    using S = Orvel::Game::States;
    if (input->GetKeyDown("return") || input->GetKeyDown("space")) {
        if (game->state() == S::Home && game->menuHome) Press(game->menuHome->bPlay.Get());
        if (game->state() == S::Win && game->menuWin) Press(game->menuWin->bNext.Get());
        if (game->state() == S::Lose && game->menuLose) Press(game->menuLose->bRetry.Get());
    }
    Orvel::MenuGame* menu = game->menuGame.Get();
    if (game->state() != S::Playing || !menu) {
        // Forgotten without an ENDED report, so the next steering in play starts with BEGAN again.
        _steering = false;
        return;
    }
    if (input->GetKeyDown("escape")) Press(menu->bBack.Get());
    static const char* ELEMENT_KEYS[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i)
        if (input->GetKeyDown(ELEMENT_KEYS[i]) && menu->ButtonPower && i < menu->ButtonPower->ChildCount())
            if (auto* bt = menu->ButtonPower->Child(i)->GetComponent<Orvel::BtPower>())
                Press(bt->btPowerType.Get());

    es::Vec2 dir{0, 0};
    // Opposite keys cancel out: left and right together give zero, which counts as letting go.
    if (input->GetKey("left") || input->GetKey("a")) dir.x -= 1;
    if (input->GetKey("right") || input->GetKey("d")) dir.x += 1;
    if (input->GetKey("up") || input->GetKey("w")) dir.y += 1;
    if (input->GetKey("down") || input->GetKey("s")) dir.y -= 1;
    if (!menu->uiJoystick) return;
    auto& onMove = menu->uiJoystick->onMove();
    using A = Orvel::UiJoystick::e_Action;
    if (dir != es::Vec2(0, 0)) {
        // Up and right give (1, 1), scaled to about (0.71, 0.71), so diagonals are no stronger.
        // Zero is excluded above because it cannot be normalized.
        onMove.Invoke(glm::normalize(dir), _steering ? A::EXECUTING : A::BEGAN);
        _steering = true;
    } else if (_steering) {
        onMove.Invoke({0, 0}, A::ENDED);
        _steering = false;
    }
}

} // namespace app
