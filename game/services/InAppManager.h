// The remove-ads purchase as a local store: BuyProductIDAdsRemove opens the confirm step, and
// ConfirmPurchase completes it, saving that ads are no longer shown (OvDataManager::GetAdsShow).
// Nothing is bought when the configuration offers no product or it was bought already.
#pragma once

#include "game/frame/OvBehaviour.h"

#include <string>

namespace Orvel::Ambit {

class InAppManager : public OvBehaviour {
public:
    // Returns whether a confirm step was opened.
    bool BuyProductIDAdsRemove();
    bool IsPurchasePending() const { return !_pendingProduct.empty(); }
    const std::string& PendingProduct() const { return _pendingProduct; }
    // Completes the pending purchase; false when none is pending.
    bool ConfirmPurchase();
    void CancelPurchase() { _pendingProduct.clear(); }

    static void Reflect(es::Reflector<InAppManager>& r);

private:
    std::string _pendingProduct;
};

} // namespace Orvel::Ambit
