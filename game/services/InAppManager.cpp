#include "game/services/InAppManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"

namespace Orvel::Ambit {

void InAppManager::Reflect(es::Reflector<InAppManager>&) {}
ES_REGISTER_COMPONENT(InAppManager, OvBehaviour)

bool InAppManager::BuyProductIDAdsRemove() {
    OvManager& root = *OvManager::instance;
    const std::string& product = root.Config().InAppRemoveAds;
    if (product.empty() || !root.dataManager->GetAdsShow()) return false;
    _pendingProduct = product;
    return true;
}

bool InAppManager::ConfirmPurchase() {
    if (_pendingProduct.empty()) return false;
    OvManager::instance->dataManager->SetAdsShow(false);
    es::Log::Info("[INAPP] " + _pendingProduct + " bought");
    _pendingProduct.clear();
    return true;
}

} // namespace Orvel::Ambit
