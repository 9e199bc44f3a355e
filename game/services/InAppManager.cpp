/*
 * Tracks a purchase in one string, _pendingProduct, where empty means that none is pending.
 * BuyProductIDAdsRemove fills it, ConfirmPurchase and CancelPurchase empty it, and each then calls
 * SyncPopup, which shows or hides the popup from that string alone. The popup's buttons only call
 * the same public methods, so the purchase can also be completed without a popup.
 */
#include "game/services/InAppManager.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"
#include "game/services/PurchasePopup.h"

namespace Orvel::Ambit {

void InAppManager::Reflect(es::Reflector<InAppManager>& r) {
    r.Field("prefabConfirm", &InAppManager::prefabConfirm);
}

void InAppManager::Awake() {
    OvBehaviour::Awake();
    if (!prefabConfirm || _confirm) return;
    _confirm = es::Instantiate(prefabConfirm.Get(), transform());
    if (!_confirm) return;
    _confirm->Show(false);
    if (es::ui::Button* b = _confirm->bConfirm.Get())
        b->onClick.AddListener(this, [this] { ConfirmPurchase(); });
    if (es::ui::Button* b = _confirm->bCancel.Get())
        b->onClick.AddListener(this, [this] { CancelPurchase(); });
}

void InAppManager::OnDestroyNotQuitting() {
    if (_confirm) es::Destroy(_confirm->gameObject());
}

bool InAppManager::BuyProductIDAdsRemove() {
    // Needs a live OvManager with a dataManager.
    OvManager& root = *OvManager::instance;
    const std::string& product = root.Config().InAppRemoveAds;
    if (product.empty() || !root.dataManager->GetAdsShow()) return false;
    _pendingProduct = product;
    SyncPopup();
    return true;
}

bool InAppManager::ConfirmPurchase() {
    if (_pendingProduct.empty()) return false;
    OvManager::instance->dataManager->SetAdsShow(false);
    es::Log::Info("[INAPP] " + _pendingProduct + " bought");
    // Cleared after the log line has used the name and before SyncPopup reads it, or the popup
    // would stay open.
    _pendingProduct.clear();
    SyncPopup();
    return true;
}

void InAppManager::CancelPurchase() {
    _pendingProduct.clear();
    SyncPopup();
}

void InAppManager::SyncPopup() {
    if (PurchasePopup* popup = _confirm.Get()) popup->Show(IsPurchasePending());
}

} // namespace Orvel::Ambit
