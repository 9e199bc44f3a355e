/*
 * Display rebuilds the offer through the virtual SetupUI and then records its buttons; hiding or
 * disabling the panel empties it. The buttons are clones of one template that Awake parks under
 * the panel. SetupUI here only resets the bonus module, and a subclass adds the buttons with
 * AddBonusBtn.
 */
#include "game/progression/BonusMenu.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/frame/SingletonHandler.h"
#include "game/progression/BonusButton.h"
#include "game/progression/BonusModule.h"

namespace Orvel {

void BonusMenu::Reflect(es::Reflector<BonusMenu>& r) {
    r.Field("bNoThanks", &BonusMenu::bNoThanks).Required();
    r.Field("_content", &BonusMenu::_content).Required();
    r.Field("_pfBonusButton", &BonusMenu::_pfBonusButton).Required();
}

void BonusMenu::Awake() {
    AMenu::Awake();
    es::GameObject* pf = _pfBonusButton->gameObject();
    // As a child of the panel instead of _content, the template is not destroyed by ClearContent.
    pf->transform()->SetParent(transform(), false);
    pf->SetActive(false);
}

void BonusMenu::Start() {
    bNoThanks->onClick.AddListener(this, [this] {
        ShowInterstitialThen([self = es::Ref<BonusMenu>(this)] {
            // The menu may be gone by the time the interstitial ends.
            if (self) self->Hide();
        });
    });
}

void BonusMenu::OnDisable() {
    ClearContent();
}

void BonusMenu::ClearContent() {
    for (auto& child : _content->gameObject()->Children())
        es::Destroy(child.get());
}

void BonusMenu::Display() {
    AMenu::Display();
    SetupUI();
    _bonusBtn.clear();
    std::vector<BonusButton*> found;
    _content->GetComponentsInChildren(found, false);
    // Buttons removed by ClearContent can still be found here while their destruction is pending,
    // so they are left out.
    for (BonusButton* b : found)
        if (!b->gameObject()->IsDestroying()) _bonusBtn.emplace_back(b);
}

void BonusMenu::Hide() {
    ClearContent();
    AMenu::Hide();
}

void BonusMenu::SetupUI() {
    SingletonHandler::Get<BonusModule>()->Reset();
}

BonusButton* BonusMenu::AddBonusBtn(Bonus* bonus) {
    BonusButton* button = es::Instantiate(_pfBonusButton.Get(), _content.Get());
    // The template is inactive, so its clone has to be switched on.
    button->gameObject()->SetActive(true);
    button->data(bonus);
    button->SetupUI();
    return button;
}

} // namespace Orvel
