/*
 * Keeps one locked skin drawn in advance in _toUnlock; a rewarded video hands it to SkinModule,
 * and the next one is drawn at once.
 */
#include "game/progression/SMUnlockRandom.h"

#include "engine/content/Reflect.h"
#include "engine/ui/Button.h"
#include "game/frame/SingletonHandler.h"
#include "game/progression/Skin.h"
#include "game/progression/SkinModule.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"

namespace Orvel {

void SMUnlockRandom::Reflect(es::Reflector<SMUnlockRandom>& r) {
    r.Field("bUnlock", &SMUnlockRandom::bUnlock).Required();
}

void SMUnlockRandom::Start() {
    SkinMenu::Start();
    _toUnlock = SingletonHandler::Get<SkinModule>()->GetRandomLockedSkin();
    bUnlock->interactable = bool(_toUnlock);
    if (!_toUnlock) return;
    bUnlock->onClick.AddListener(this, [this] {
        // The video may outlast this menu, so the callback holds a Ref and checks it before use.
        OVMANAGER->adsManager->ShowRewarded([self = es::Ref<SMUnlockRandom>(this)](bool rewarded) {
            if (self) self->OnReward(rewarded);
        });
    });
}

void SMUnlockRandom::OnReward(bool rewarded) {
    if (!rewarded || !_toUnlock) return;
    SkinModule& module = *SingletonHandler::Get<SkinModule>();
    module.SetSkin(_toUnlock->key);
    // Drawn after SetSkin has unlocked the previous skin, so the same one cannot come up again.
    _toUnlock = module.GetRandomLockedSkin();
    bUnlock->interactable = bool(_toUnlock);
    UpdateSkinsUI();
}

} // namespace Orvel
