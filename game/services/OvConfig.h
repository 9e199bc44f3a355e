// The publisher services' configuration, read from the JSON asset "Configs/OvConfig". Every key
// is optional: a missing key (or one of the wrong type, which is logged) keeps the default below.
#pragma once

#include <string>

namespace es {
template <class T>
class Reflector;
}

namespace Orvel::Ambit {

struct OvConfig {
    // Store identifier of the remove-ads product; empty: the product is not offered.
    std::string InAppRemoveAds;

    // Interstitials: real seconds from the close of one to the next request that may show one.
    float interstitialInterval = 30;
    // No interstitial while the level reported by the last game start is below this one.
    int interstitialMinLevel = 2;
    // Real seconds an interstitial lasts (its countdown).
    float interstitialDuration = 5;
    // Rewarded videos: false makes every request answer "no ad available".
    bool rewardedAvailable = true;
    // Real seconds a rewarded video lasts; the reward comes only when it runs to the end.
    float rewardedDuration = 10;

    // Real seconds between two reads of the device's network state by the no-internet check.
    float internetCheckInterval = 5;

    // The analytics log is rotated (to <file>.1) before it would grow past this many bytes.
    int analyticsMaxBytes = 256 * 1024;

    static void Reflect(es::Reflector<OvConfig>& r);
};

} // namespace Orvel::Ambit
