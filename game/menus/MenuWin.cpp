/*
 * Computes how far the player has come towards the next unlock and animates an icon gauge from the
 * old percentage to the new one. Display drives it: Init picks the table entry for the saved level
 * and derives both figures, then the tween runs with the next button hidden, and its completion
 * brings the button back. Once every entry is passed, the gauge panel is hidden and no tween
 * starts.
 */
#include "game/menus/MenuWin.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"

namespace Orvel {

void MenuWin::UnlockData::Reflect(es::Reflector<UnlockData>& r) {
    r.Field("sprite", &UnlockData::sprite);
    r.Field("element", &UnlockData::element);
    r.Field("LevelUnlock", &UnlockData::LevelUnlock);
    r.Field("needLvl", &UnlockData::needLvl);
    r.Field("color", &UnlockData::color);
}

void MenuWin::Reflect(es::Reflector<MenuWin>& r) {
    r.Field("bNext", &MenuWin::bNext);
    r.Field("tElement", &MenuWin::tElement);
    r.Field("iBack", &MenuWin::iBack);
    r.Field("iFilled", &MenuWin::iFilled);
    r.Field("tProgress", &MenuWin::tProgress);
    r.Field("MenuUnlock", &MenuWin::MenuUnlock);
    r.Field("data", &MenuWin::data);
}

void MenuWin::Awake() {
    AMenu::Awake();
    if (bNext)
        bNext->onClick.AddListener(this,
                                   [] { ShowInterstitialThen([] { GAME->state(Game::States::Home); }); });
}

void MenuWin::Display() {
    AMenu::Display();
    Init();
    if (!_unlock) {
        MenuUnlock->SetActive(false);
        return;
    }
    MenuUnlock->SetActive(true);
    bNext->gameObject()->SetActive(false);
    UnlockGaugeAnimation();
}

void MenuWin::SetDataIndex() {
    int level = DATAMANAGER->GetLevel();
    size_t i = 0;
    // Compares with the level just won, L - 1, so the win that fills a gauge still shows that
    // gauge. With entries unlocking at 5 and 10, L = 5 gives 4 < 5 and index 0, while L = 6 gives
    // 5 >= 5 and index 1. The search relies on ascending order.
    while (i < data.size() && level - 1 >= data[i].LevelUnlock)
        ++i;
    _indexD = static_cast<int32_t>(i);
}

void MenuWin::Init() {
    SetDataIndex();
    int level = DATAMANAGER->GetLevel();
    if (_indexD < static_cast<int32_t>(data.size())) {
        // With LevelUnlock 5, needLvl 3 and L = 4, the gauge runs from (4 - 5 - 1 + 3) * 100 / 3 =
        // 33 to (4 - 5 + 3) * 100 / 3 = 66. Multiplying first matters, because 1 / 3 in integers
        // would already be 0.
        const UnlockData& e = data[_indexD];
        // Whole percent, truncated toward zero; an entry spanning no level stays empty.
        int current = e.needLvl == 0 ? 0 : ((level - e.LevelUnlock - 1 + e.needLvl) * 100) / e.needLvl;
        int next = e.needLvl == 0 ? 0 : ((level - e.LevelUnlock + e.needLvl) * 100) / e.needLvl;
        _currentPercent = static_cast<float>(current);
        _newPercent = static_cast<float>(next);
    }
    _unlock = _indexD < static_cast<int32_t>(data.size());
}

std::string MenuWin::PercentText(int percent) {
    return std::to_string(percent) + "%";
}

void MenuWin::UnlockGaugeAnimation() {
    const UnlockData& e = data[_indexD];
    iBack->sprite = e.sprite;
    iFilled->sprite = e.sprite;
    iFilled->color = e.color;
    tElement->text = e.element;
    iFilled->fillAmount(_currentPercent / 100.0f);
    tProgress->text = PercentText(static_cast<int>(_currentPercent));

    // A gauge still running from an earlier display gives way to this one.
    es::DOTween::Kill(this);
    // The callbacks outlive this call, so they hold a Ref and test it in case the menu is gone
    // before the tween ends. SetTarget(this) is what lets the Kill above find the tween at the
    // next display.
    es::Ref<MenuWin> self = this;
    es::DOVirtual::Float(_currentPercent, _newPercent, GAUGE_TIME,
                         [self](float v) {
                             if (!self) return;
                             self->tProgress->text = PercentText(static_cast<int>(v));
                             self->iFilled->fillAmount(v / 100.0f);
                         })
        .SetTarget(this)
        .OnComplete([self] {
            if (!self) return;
            self->bNext->gameObject()->SetActive(true);
            // Writes the final figure itself, so the text does not depend on the value of the last
            // update.
            self->tProgress->text = PercentText(static_cast<int>(self->_newPercent));
        });
}

} // namespace Orvel
