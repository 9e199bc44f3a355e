/*
 * Builds the grid once in Start: the template is moved aside, SetupUI makes a cell per skin, and
 * the cells are collected into _skinsBtn. UpdateSkinsUI then redraws those cells whenever the
 * choice or the locks change.
 */
#include "game/progression/SkinMenu.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/SingletonHandler.h"
#include "game/progression/SkinButton.h"
#include "game/progression/SkinModule.h"

#include <cmath>

namespace Orvel {

void SkinMenu::Reflect(es::Reflector<SkinMenu>& r) {
    r.Field("bBack", &SkinMenu::bBack);
    r.Field("_content", &SkinMenu::_content).Required();
    r.Field("_pfSkinButton", &SkinMenu::_pfSkinButton).Required();
}

void SkinMenu::Start() {
    es::GameObject* pf = _pfSkinButton->gameObject();
    // Moved out before the cells are gathered, so the template is not counted as one if it was
    // laid out inside `_content`.
    pf->transform()->SetParent(transform(), false);
    pf->SetActive(false);
    SetupUI();
    _skinsBtn.clear();
    std::vector<SkinButton*> found;
    _content->GetComponentsInChildren(found);
    // Objects being destroyed can still be found under `_content` until they are removed, so they
    // are left out.
    for (SkinButton* b : found)
        if (!b->gameObject()->IsDestroying()) _skinsBtn.emplace_back(b);
    if (bBack)
        bBack->onClick.AddListener(this, [this] {
            ShowInterstitialThen([self = es::Ref<SkinMenu>(this)] {
                if (self) self->Hide();
            });
        });
}

void SkinMenu::SetupUI() {
    const auto& skins = SingletonHandler::Get<SkinModule>()->skins();
    // Dividing as float lets an odd count round up: 5 skins give 3 rows and a height of 1065,
    // where integer division would give 2 rows.
    const float height = std::ceil(float(skins.size()) / 2.0f) * ROW_HEIGHT;
    _content->sizeDelta.y = height;
    _content->anchoredPosition.y = -0.5f * height;
    for (const auto& skin : skins) {
        es::GameObject* go = es::Instantiate(_pfSkinButton->gameObject(), _content->transform());
        // The template is inactive, so its copy has to be switched on.
        go->SetActive(true);
        SkinButton* button = go->GetComponent<SkinButton>();
        button->SetSkin(skin.Get());
    }
}

void SkinMenu::UpdateSkinsUI() {
    for (auto& b : _skinsBtn)
        if (b) b->UpdateUI();
}

} // namespace Orvel
