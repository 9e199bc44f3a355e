// The network check behind the home screen's no-internet panel. CheckInternet is called every
// frame; it never waits: it starts a reachability probe (OvConfig's host and port) when the last
// answer is older than internetCheckInterval, reads the probe's answer when it comes, and then
// shows the panel when there is no network and ads are still shown, or hides it with a network.
// Until the first answer the panel stays as it is. The panel is drawn once the UI module exists;
// until then IsPanelShown() is its state.
#pragma once

#include "game/frame/OvBehaviour.h"
#include "game/services/ReachabilityProbe.h"

#include <optional>

namespace Orvel::Ambit {

class NoInternetManager : public OvBehaviour {
public:
    void CheckInternet();

    bool IsPanelShown() const { return _panelShown; }
    // The last answer; nothing before the first one.
    std::optional<bool> IsReachable() const { return _reachable; }

    static void Reflect(es::Reflector<NoInternetManager>& r);

private:
    ReachabilityProbe _probe;
    std::optional<bool> _reachable;
    double _lastProbe = -1e9; // real seconds when the last probe started
    bool _panelShown = false;
};

} // namespace Orvel::Ambit
