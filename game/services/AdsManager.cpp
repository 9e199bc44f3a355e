/*
 * Runs one advertisement at a time, held in _ad, which is empty when nothing plays.
 * ShowInterstitial or ShowRewarded fills it, Update spends the cover time and then the video time,
 * and Finish, reached from Update or CloseAd, empties it and delivers the callbacks. SyncOverlay
 * copies the state of _ad to the overlay after a change, so the overlay holds no timing of its
 * own. All times are unscaled, so the game's time scale does not slow an ad.
 */
#include "game/services/AdsManager.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRenderer.h"
#include "game/services/AdOverlay.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"

#include <algorithm>

namespace Orvel::Ambit {

void AdsManager::Reflect(es::Reflector<AdsManager>& r) {
    r.Field("prefabOverlay", &AdsManager::prefabOverlay);
}

namespace {
const OvConfig& Config() {
    // Static, so the returned reference stays valid when there is no OvManager to ask.
    static const OvConfig defaults;
    OvManager* root = OvManager::instance.Get();
    return root ? root->Config() : defaults;
}
} // namespace

void AdsManager::Awake() {
    OvBehaviour::Awake();
    if (!prefabOverlay || _overlay) return;
    _overlay = es::Instantiate(prefabOverlay.Get(), transform());
    if (!_overlay) return;
    _overlay->Hide();
    if (es::ui::Button* close = _overlay->bClose.Get())
        close->onClick.AddListener(this, [this] { CloseAd(); });
}

void AdsManager::OnDestroyNotQuitting() {
    if (_overlay) es::Destroy(_overlay->gameObject());
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    const OvConfig& config = Config();
    OvManager* root = OvManager::instance.Get();
    bool adsShown = !root || !root->dataManager || root->dataManager->GetAdsShow();
    // Both conditions must hold: enough time since the last interstitial closed and a high enough
    // level, where a missing OvManager counts as level 0. The far negative start value of
    // _lastInterstitialClose keeps the first request from waiting out the interval.
    bool paced = es::Time::unscaledTime - _lastInterstitialClose >= config.interstitialInterval &&
                 (root ? root->ReportedLevel() : 0) >= config.interstitialMinLevel;
    if (_ad) {
        // The screen is covered: the action waits for the running ad to close, as a second request
        // to an ad network would.
        if (action) _afterClose.push_back(std::move(action));
        return false;
    }
    // Removed ads stop even a forced request. The action still runs at once, so the caller can
    // carry on.
    if (!adsShown || (!force && !paced)) {
        if (action) action();
        return false;
    }
    _ad = Showing{Kind::Interstitial, std::move(action), nullptr, delai > 0 ? delai : 0.0f,
                  config.interstitialDuration};
    SyncOverlay();
    return true;
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    // Unlike an interstitial request, this one is not queued behind a running ad: it is answered
    // with false straight away.
    if (_ad || !Config().rewardedAvailable) {
        if (action) action(false);
        return false;
    }
    _ad = Showing{Kind::Rewarded, nullptr, std::move(action), 0.0f, Config().rewardedDuration};
    SyncOverlay();
    return true;
}

bool AdsManager::CloseAd() {
    if (!CanClose()) return false;
    // Only a rewarded ad can get here with time left, and then it counts as not watched.
    Finish(_ad->cover <= 0 && _ad->remaining <= 0);
    return true;
}

bool AdsManager::CanClose() const {
    if (!_ad) return false;
    return _ad->kind == Kind::Rewarded || (_ad->cover <= 0 && _ad->remaining <= 0);
}

bool AdsManager::WaitsForClose() const {
    if (!_overlay) return false;
    auto* ui = gameObject()->world()->FindService<es::ui::UiRenderer>();
    return ui && ui->renderer();
}

void AdsManager::SyncOverlay() {
    AdOverlay* overlay = _overlay.Get();
    if (!overlay) return;
    if (_ad)
        overlay->Show(Countdown(), CanClose());
    else
        overlay->Hide();
}

std::optional<AdsManager::Kind> AdsManager::ShowingKind() const {
    if (!_ad) return std::nullopt;
    return _ad->kind;
}

float AdsManager::Countdown() const {
    return _ad ? std::max(0.0f, _ad->cover) + std::max(0.0f, _ad->remaining) : 0;
}

void AdsManager::Update() {
    if (!_ad) return;
    float dt = es::Time::unscaledDeltaTime;
    // Time left over when the cover ends goes to the video in the same frame. With cover 0.25 and
    // dt 0.5, cover drops to -0.25, dt becomes 0.25 and that much comes off remaining.
    if (_ad->cover > 0) {
        _ad->cover -= dt;
        if (_ad->cover <= 0) {
            dt = -_ad->cover;
            _ad->cover = 0;
        } else {
            dt = 0;
        }
    }
    if (dt > 0) _ad->remaining = std::max(0.0f, _ad->remaining - dt);
    if (_ad->cover <= 0 && _ad->remaining <= 0 && !WaitsForClose()) {
        Finish(true);
        return;
    }
    SyncOverlay();
}

void AdsManager::Finish(bool watched) {
    // The ad is moved out and _ad cleared before any callback runs, so a callback finds no ad
    // running and may start the next one.
    Showing ad = std::move(*_ad);
    _ad.reset();
    SyncOverlay();
    if (ad.kind == Kind::Interstitial) {
        // Set before the callback, so an interstitial requested inside it is already paced from
        // this close.
        _lastInterstitialClose = es::Time::unscaledTime;
        if (ad.onClosed) es::Guarded(this, "interstitial callback", ad.onClosed);
    } else if (ad.onRewarded) {
        es::Guarded(this, "rewarded callback", [&] { ad.onRewarded(watched); });
    }
    // Requests made while it ran, in order; one of them may start a new ad, which the rest then wait for.
    std::vector<std::function<void()>> waiting = std::move(_afterClose);
    // The queue has to be empty before the loop, because a callback that starts an ad and then
    // makes another request adds to it.
    _afterClose.clear();
    for (size_t i = 0; i < waiting.size(); ++i) {
        if (_ad) {
            // The unrun requests go behind those queued meanwhile and wait for the next Finish.
            _afterClose.insert(_afterClose.end(), std::make_move_iterator(waiting.begin() + i),
                               std::make_move_iterator(waiting.end()));
            break;
        }
        es::Guarded(this, "interstitial callback", waiting[i]);
    }
}

} // namespace Orvel::Ambit
