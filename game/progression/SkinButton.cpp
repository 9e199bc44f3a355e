/*
 * Binds one grid cell to a skin and draws its state from SkinModule. A press goes through an ad,
 * then SetSkin saves the choice, and the menu refreshes all its cells so the previously worn one
 * loses its frame.
 */
#include "game/progression/SkinButton.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/SingletonHandler.h"
#include "game/progression/Skin.h"
#include "game/progression/SkinMenu.h"
#include "game/progression/SkinModule.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"

namespace Orvel {

void SkinButton::Reflect(es::Reflector<SkinButton>& r) {
    r.Field("bSelect", &SkinButton::bSelect).Required();
    r.Field("iSelect", &SkinButton::iSelect).Required();
    r.Field("iSkin", &SkinButton::iSkin).Required();
    r.Field("iLock", &SkinButton::iLock).Required();
    r.Field("colorActive", &SkinButton::colorActive);
}

void SkinButton::Awake() {
    OvBehaviour::Awake();
    _skinMenu = GetComponentInParent<SkinMenu>();
    bSelect->onClick.AddListener(this, [this] {
        OVMANAGER->adsManager->ShowInterstitial(
            [self = es::Ref<SkinButton>(this)] {
                // The ad can end after this cell is gone or before it has a skin, so both are
                // checked.
                if (!self || !self->_data) return;
                SingletonHandler::Get<SkinModule>()->SetSkin(self->_data->key);
                self->_skinMenu->UpdateSkinsUI();
            },
            -1.0f, false);
    });
}

void SkinButton::SetSkin(Skin* skin) {
    // Stored first, because SetupUI and UpdateUI both read _data; a null skin is not allowed here.
    _data = skin;
    SetupUI();
    UpdateUI();
}

void SkinButton::SetupUI() {
    iSkin->sprite = _data->sprite;
    iLock->SetActive(true);
}

void SkinButton::UpdateUI() {
    SkinModule& module = *SingletonHandler::Get<SkinModule>();
    const bool unlocked = module.IsSkinUnlocked(_data->key);
    bSelect->interactable = unlocked;
    // White is the default for each refresh; without it a skin no longer worn would keep
    // colorActive. The worn skin then overrides both the colour and the pressability set above.
    iSelect->color = es::Color::White();
    iLock->SetActive(!unlocked);
    if (unlocked && _data->key == module.GetCurrentSkinKey()) {
        iSelect->color = colorActive;
        bSelect->interactable = false;
    }
}

} // namespace Orvel
