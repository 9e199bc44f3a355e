// The network check behind the home screen's no-internet panel. CheckInternet is called every
// frame; it asks the platform's network state (es::NetworkState, which sends nothing) on its first
// call and then once every internetCheckInterval real seconds, keeping the answer in between, and
// shows the panel when there is no network and ads are still shown, or hides it with a network.
// The home screen asks; HidePanel puts it away when that screen goes, so it never covers a level.
// The panel (prefabPanel, instantiated under the manager, on its own canvas) is a banner that
// shows while IsPanelShown(); it catches no touches, so the game stays playable offline.
#pragma once

#include "game/frame/OvBehaviour.h"

#include <optional>

namespace es::ui {
class Canvas;
}

namespace Orvel::Ambit {

class NoInternetManager : public OvBehaviour {
public:
    es::Ref<es::ui::Canvas> prefabPanel; // template of the panel; none: nothing is drawn

    void CheckInternet();
    // Hides the panel until the next CheckInternet.
    void HidePanel();

    bool IsPanelShown() const { return _panelShown; }
    // The last answer; nothing before the first one.
    std::optional<bool> IsReachable() const { return _reachable; }

    // The live panel (nullptr without a template).
    es::ui::Canvas* Panel() const { return _panel.Get(); }

    void Awake() override;

    static void Reflect(es::Reflector<NoInternetManager>& r);

protected:
    void OnDestroyNotQuitting() override;

private:
    void SyncPanel();

    std::optional<bool> _reachable;
    double _lastCheck = -1e9; // real seconds of the last question to the platform
    bool _panelShown = false;
    es::Ref<es::ui::Canvas> _panel;
};

} // namespace Orvel::Ambit
