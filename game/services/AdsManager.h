// Interstitial and rewarded videos as a local stand-in for an ad network. An ad "plays" for its
// configured length in real time, then closes; callers get exactly the callbacks an ad network
// gives: an interstitial's action once (at once when no ad is shown, else when it closes; a request
// made while an ad runs waits for that ad to close), a
// rewarded action once with true only when the video ran to the end (false at once when none is
// available). Pacing from OvConfig: interstitialInterval real seconds from the close of one
// interstitial to the next, none below interstitialMinLevel, none once ads were removed.
//
// While an ad runs, its full-screen overlay (prefabOverlay, instantiated under the manager) covers
// the game and takes every touch: the title, the countdown in whole seconds and the close button,
// which calls CloseAd. An interstitial's close button comes when its countdown ends; a rewarded
// video's is there from the start (closing early forfeits the reward). When the overlay is drawn
// (the world's UI has a renderer) an ad whose countdown ended waits for the player to close it;
// headless (nothing drawn, nobody to press close) or without an overlay it closes itself then, so
// headless runs keep the same callbacks and timing. An ad still running when the manager goes away
// (the scene is unloaded) is dropped with its callback: the callers' objects go with it.
#pragma once

#include "game/frame/OvBehaviour.h"

#include <functional>
#include <optional>
#include <vector>

namespace Orvel::Ambit {

class AdOverlay;

class AdsManager : public OvBehaviour {
public:
    enum class Kind { Interstitial, Rewarded };

    es::Ref<AdOverlay> prefabOverlay; // template of the overlay; none: the ads are not drawn

    // `delai` < 0: the ad starts at once; >= 0: a waiting cover for that many real seconds first.
    // `force` skips the pacing (not the removal of ads). Returns whether an ad is shown.
    bool ShowInterstitial(std::function<void()> action, float delai = -1.0f, bool force = false);
    bool ShowRewarded(std::function<void(bool)> action);

    // The player closes the ad: a rewarded video closed before its end rewards nothing; an
    // interstitial can be closed only once its countdown is over. Returns whether it closed.
    bool CloseAd();

    bool IsShowing() const { return _ad.has_value(); }
    std::optional<Kind> ShowingKind() const;
    // Real seconds left on the running ad's countdown (cover included); 0 when none.
    float Countdown() const;
    // Whether CloseAd would close the running ad now.
    bool CanClose() const;
    // The live overlay (nullptr without a template).
    AdOverlay* Overlay() const { return _overlay.Get(); }

    void Awake() override;
    void Update() override;

    static void Reflect(es::Reflector<AdsManager>& r);

protected:
    void OnDestroyNotQuitting() override;

private:
    struct Showing {
        Kind kind;
        std::function<void()> onClosed;
        std::function<void(bool)> onRewarded;
        float cover = 0;     // real seconds before the video starts
        float remaining = 0; // real seconds of video left
    };
    void Finish(bool watched);
    // Whether an ad whose countdown ended waits for the player's close.
    bool WaitsForClose() const;
    void SyncOverlay();

    std::optional<Showing> _ad;
    std::vector<std::function<void()>> _afterClose; // interstitial requests made while an ad ran
    double _lastInterstitialClose = -1e9;           // real seconds
    es::Ref<AdOverlay> _overlay;
};

} // namespace Orvel::Ambit
