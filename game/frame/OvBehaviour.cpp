/*
 * Wires each component to the shared managers and runs its delayed and keyboard callbacks as
 * coroutines. Awake fills the static slots, and the accessors read them afterwards, giving null
 * for a slot that is empty or whose component is gone. InvokeCallback and OpenKeyboard both start
 * a routine on the component itself, which waits and then calls the stored function.
 */
#include "game/frame/OvBehaviour.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"
#include "engine/platform/ScreenKeyboard.h"
#include "game/frame/ACam.h"
#include "game/frame/APlayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/Screen.h"
#include "game/frame/SingletonHandler.h"
#include "game/services/OvManager.h"

namespace Orvel {

void OvBehaviour::Reflect(es::Reflector<OvBehaviour>&) {}

// The last two matter as much as the slots: Awake would copy a leftover OvManager instance back
// into OVMANAGER, and a handler still alive in INSTANCE would make the next world's handler
// destroy its own object.
void OvBehaviour::ResetSlots() {
    GAME = nullptr;
    DATAMANAGER = nullptr;
    RESOURCESMANAGER = nullptr;
    OVMANAGER = nullptr;
    PLAYER = nullptr;
    CAM = nullptr;
    SingletonHandler::INSTANCE = nullptr;
    Ambit::OvManager::instance = nullptr;
}

Game* OvBehaviour::game() const {
    return GAME.Get();
}
DataManager* OvBehaviour::dataManager() const {
    return DATAMANAGER.Get();
}
ResourcesManager* OvBehaviour::resourcesManager() const {
    return RESOURCESMANAGER.Get();
}
Ambit::OvManager* OvBehaviour::ovManager() const {
    return OVMANAGER.Get();
}
APlayer* OvBehaviour::player() const {
    return PLAYER.Get();
}
ACam* OvBehaviour::cam() const {
    return CAM.Get();
}

// OVMANAGER is left out, so a scene without the services root still counts as wired and later
// components skip the search.
bool OvBehaviour::IsInit() {
    return GAME && DATAMANAGER && RESOURCESMANAGER && PLAYER && CAM;
}

namespace {
// A live slot is kept, so the first root holding a T wins.
template <class T> void FillSlot(es::Ref<T>& slot, es::GameObject& root) {
    if (!slot) slot = root.GetComponentInChildren<T>(true);
}
} // namespace

void OvBehaviour::Awake() {
    // Done before the early return, because IsInit does not cover this slot and the instance may
    // have appeared since the last creation step.
    OVMANAGER = Ambit::OvManager::instance;
    if (IsInit()) return;
    es::World* world = gameObject()->world();
    if (!world) world = es::World::Current();
    if (!world) return;
    for (auto& root : world->Roots()) {
        FillSlot(GAME, *root);
        FillSlot(DATAMANAGER, *root);
        FillSlot(RESOURCESMANAGER, *root);
        FillSlot(PLAYER, *root);
        FillSlot(CAM, *root);
        if (IsInit()) return;
    }
}

void OvBehaviour::OnApplicationQuit() {
    isQuitting = true;
}

// The flag belongs to this component, so its own quit notice must come before its destroy notice
// for the clean-up to be skipped.
void OvBehaviour::OnDestroy() {
    if (!isQuitting) OnDestroyNotQuitting();
}

// The function is taken by value so that the coroutine owns it through the wait, after the
// caller's copy is gone.
es::Routine OvBehaviour::DelayedCall(double delay, std::function<void()> lambda, bool realTime) {
    if (realTime)
        co_await es::WaitForSecondsRealtime(delay);
    else
        co_await es::WaitForSeconds(delay);
    if (lambda) lambda();
}

es::RoutineHandle OvBehaviour::InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
    // A delayed action of an inactive owner is dropped, as it would be had the owner been
    // deactivated during the wait (power sources hidden in the level hand out their powers so).
    if (!gameObject()->activeInHierarchy() || gameObject()->IsInert()) return {};
    return StartCoroutine(DelayedCall(delay, std::move(lambda), unscaleTIme));
}

// A width of 624 pixels gives 0.5; the cast keeps the division from being done in integers.
float OvBehaviour::ScreenScaleW() const {
    return static_cast<float>(Screen::width) / 1248.0f;
}
float OvBehaviour::ScreenScaleH() const {
    return static_cast<float>(Screen::height) / 2688.0f;
}

void OvBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text, int,
                               bool, bool, bool, bool, const std::string&, int) {
    // Replaces the action of an earlier request, even when no keyboard is available.
    _keyboardAction = std::move(action);
    _keyboard = Screen::keyboard;
    if (!_keyboard) return;
    _keyboard->Open(text);
    StartCoroutine(WaitKeyboard());
}

// Checks once a frame until the keyboard closes, and only then reads the status, since that tells
// a confirmed text from a cancelled one.
es::Routine OvBehaviour::WaitKeyboard() {
    es::ScreenKeyboard* keyboard = _keyboard;
    while (keyboard->active)
        co_await es::NextFrame();
    if (keyboard->status == es::ScreenKeyboard::Status::Done && _keyboardAction)
        _keyboardAction(keyboard->text);
}

} // namespace Orvel
