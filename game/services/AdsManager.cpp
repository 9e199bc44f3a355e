#include "game/services/AdsManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

#include <algorithm>
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"

namespace Orvel::Ambit {

void AdsManager::Reflect(es::Reflector<AdsManager>&) {}
ES_REGISTER_COMPONENT(AdsManager, OvBehaviour)

namespace {
const OvConfig& Config() {
    static const OvConfig defaults;
    OvManager* root = OvManager::instance.Get();
    return root ? root->Config() : defaults;
}
} // namespace

bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    const OvConfig& config = Config();
    OvManager* root = OvManager::instance.Get();
    bool adsShown = !root || !root->dataManager || root->dataManager->GetAdsShow();
    bool paced = es::Time::unscaledTime - _lastInterstitialClose >= config.interstitialInterval &&
                 (root ? root->ReportedLevel() : 0) >= config.interstitialMinLevel;
    if (_ad || !adsShown || (!force && !paced)) {
        if (action) action();
        return false;
    }
    _ad = Showing{Kind::Interstitial, std::move(action), nullptr, delai > 0 ? delai : 0.0f,
                  config.interstitialDuration};
    return true;
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    if (_ad || !Config().rewardedAvailable) {
        if (action) action(false);
        return false;
    }
    _ad = Showing{Kind::Rewarded, nullptr, std::move(action), 0.0f, Config().rewardedDuration};
    return true;
}

bool AdsManager::CloseAd() {
    if (!_ad) return false;
    if (_ad->kind == Kind::Interstitial && (_ad->cover > 0 || _ad->remaining > 0)) return false;
    Finish(_ad->cover <= 0 && _ad->remaining <= 0);
    return true;
}

std::optional<AdsManager::Kind> AdsManager::ShowingKind() const {
    if (!_ad) return std::nullopt;
    return _ad->kind;
}

float AdsManager::Countdown() const { return _ad ? std::max(0.0f, _ad->cover) + std::max(0.0f, _ad->remaining) : 0; }

void AdsManager::Update() {
    if (!_ad) return;
    float dt = es::Time::unscaledDeltaTime;
    if (_ad->cover > 0) {
        _ad->cover -= dt;
        if (_ad->cover > 0) return;
        dt = -_ad->cover;
        _ad->cover = 0;
    }
    _ad->remaining -= dt;
    if (_ad->remaining <= 0) Finish(true);
}

void AdsManager::Finish(bool watched) {
    Showing ad = std::move(*_ad);
    _ad.reset();
    if (ad.kind == Kind::Interstitial) {
        _lastInterstitialClose = es::Time::unscaledTime;
        if (ad.onClosed) es::Guarded(this, "interstitial callback", ad.onClosed);
    } else if (ad.onRewarded) {
        es::Guarded(this, "rewarded callback", [&] { ad.onRewarded(watched); });
    }
}

} // namespace Orvel::Ambit
