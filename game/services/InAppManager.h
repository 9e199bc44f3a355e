// The remove-ads purchase as a local store: BuyProductIDAdsRemove opens the confirm step (the
// popup prefabConfirm, instantiated under the manager, shown while the purchase is pending), and
// ConfirmPurchase completes it, saving that ads are no longer shown (OvDataManager::GetAdsShow);
// the popup's confirm and cancel buttons call ConfirmPurchase and CancelPurchase. Nothing is bought
// when the configuration offers no product or it was bought already.
#pragma once

#include "game/frame/OvBehaviour.h"

#include <string>

namespace Orvel::Ambit {

class PurchasePopup;

class InAppManager : public OvBehaviour {
public:
    es::Ref<PurchasePopup> prefabConfirm; // template of the confirm step; none: nothing is drawn

    // Returns whether a confirm step was opened.
    bool BuyProductIDAdsRemove();
    bool IsPurchasePending() const { return !_pendingProduct.empty(); }
    const std::string& PendingProduct() const { return _pendingProduct; }
    // Completes the pending purchase; false when none is pending.
    bool ConfirmPurchase();
    void CancelPurchase();

    // The live confirm popup (nullptr without a template).
    PurchasePopup* ConfirmPopup() const { return _confirm.Get(); }

    void Awake() override;

    static void Reflect(es::Reflector<InAppManager>& r);

protected:
    void OnDestroyNotQuitting() override;

private:
    void SyncPopup();

    std::string _pendingProduct;
    es::Ref<PurchasePopup> _confirm;
};

} // namespace Orvel::Ambit
