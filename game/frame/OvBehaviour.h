// The game frame: the base class of every component of the game, with the class-wide slots of the
// shared managers (GAME, DATAMANAGER, RESOURCESMANAGER, OVMANAGER, PLAYER, CAM) that the first
// component created fills by searching the scene, a delayed-action service, the screen scale and
// the on-screen keyboard. There is no bootstrap object: whichever component wakes first does the
// wiring, later ones only check that it is complete.
//
//   class Door : public Orvel::OvBehaviour {
//   public:
//       void Awake() override { OvBehaviour::Awake(); ... }        // base step first
//       void Open() { InvokeCallback(0.5f, [this] { Slide(); }, false); }
//   };
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

namespace es {
class ScreenKeyboard;
template <class T> class Reflector;
} // namespace es

namespace Orvel {

class Game;
class DataManager;
class ResourcesManager;
class APlayer;
class ACam;
namespace Ambit {
class OvManager;
}

class OvBehaviour : public es::Behaviour {
public:
    // Class-wide slots, one set for the whole program. A slot whose component was destroyed reads as
    // empty and is filled again by the next creation step.
    static inline es::Ref<Game> GAME;
    static inline es::Ref<DataManager> DATAMANAGER;
    static inline es::Ref<ResourcesManager> RESOURCESMANAGER;
    static inline es::Ref<Ambit::OvManager> OVMANAGER;
    static inline es::Ref<APlayer> PLAYER;
    static inline es::Ref<ACam> CAM;

    // Empties every class-wide slot of the frame (the slots above, the handler's INSTANCE and the
    // services root's instance): for tests and for a program that loads a second world.
    static void ResetSlots();

    bool isQuitting = false;

    // Read the slots (they change only through the creation step).
    Game* game() const;
    DataManager* dataManager() const;
    ResourcesManager* resourcesManager() const;
    Ambit::OvManager* ovManager() const;
    APlayer* player() const;
    ACam* cam() const;

    // The creation step: copies the services root's instance into OVMANAGER, then fills the empty
    // scene slots from the scene's roots (inactive objects included) unless all are already live.
    // Overrides call it first.
    void Awake() override;
    // The quit notice: sets isQuitting so the destroy notice skips OnDestroyNotQuitting.
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Calls `lambda` once after `delay` seconds: game time (frozen while timeScale is 0), or real
    // time with `unscaleTIme`. Never in the frame of the request; dropped if this component is
    // destroyed or its object deactivated first.
    es::RoutineHandle InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme);

    // Screen size over the reference canvas (1248 x 2688 pixels).
    float ScreenScaleW() const;
    float ScreenScaleH() const;

    // Opens the system on-screen keyboard and calls `action` with its text once the player confirms
    // it (Enter / Done); cancelling or losing focus delivers nothing. Does nothing more when no
    // keyboard is available (headless). The engine's keyboard takes the initial text only; the
    // other arguments are accepted for the phone keyboards that honour them.
    void OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                      int keyboardType = 0, bool autocorrection = true, bool multiline = false,
                      bool secure = false, bool alert = false, const std::string& textPlaceholder = "",
                      int characterLimit = 0);

    static void Reflect(es::Reflector<OvBehaviour>& r);

protected:
    // Clean-up that must not run while the application shuts down.
    virtual void OnDestroyNotQuitting() {}

    es::ScreenKeyboard* _keyboard = nullptr;
    std::function<void(const std::string&)> _keyboardAction;

private:
    static bool IsInit();
    static es::Routine DelayedCall(double delay, std::function<void()> lambda, bool realTime);
    es::Routine WaitKeyboard();
};

} // namespace Orvel
