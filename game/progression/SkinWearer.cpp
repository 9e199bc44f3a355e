/*
 * Wear picks, for each listed renderer, either the skin's material or the one recorded at the same
 * index in Awake, so body and visor must keep the size and order they had then. Awake records
 * before its first Wear; the other way round, the skin's materials would be stored as the figure's
 * own. Later selections reach Wear through the module's onSelect listener.
 */
#include "game/progression/SkinWearer.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/SingletonHandler.h"
#include "game/progression/Skin.h"
#include "game/progression/SkinModule.h"

namespace Orvel {

namespace {
const char* const ALBEDO = "_AlbedoColor";
}

void SkinWearer::Reflect(es::Reflector<SkinWearer>& r) {
    r.Field("body", &SkinWearer::body);
    r.Field("visor", &SkinWearer::visor);
    r.Field("tHead", &SkinWearer::tHead);
}

void SkinWearer::Awake() {
    OvBehaviour::Awake();
    _ownBody.clear();
    _ownVisor.clear();
    // A missing renderer still pushes nullptr, which keeps the recorded indices in step with body.
    for (auto& r : body)
        _ownBody.push_back(r ? r->sharedMaterial : nullptr);
    for (auto& r : visor)
        _ownVisor.push_back(r ? r->sharedMaterial : nullptr);
    SkinModule* module = SingletonHandler::Find<SkinModule>();
    if (!module) return;
    Wear(module->GetSkin());
    module->onSelect().AddListener(this, [this](Skin* skin) { Wear(skin); });
}

void SkinWearer::SwapMaterial(es::MeshRenderer& r, const std::shared_ptr<es::Material>& m) {
    if (!m || r.sharedMaterial == m) return;
    // The element colour lives on the renderer's own copy of its material.
    const bool tinted = r.HasOwnMaterial();
    // The tint is read before the swap, because it belongs to the material being given up.
    const es::Color albedo = tinted ? r.material()->GetColor(ALBEDO, es::Color::White()) : es::Color::White();
    r.SetSharedMaterial(m);
    if (tinted) r.material()->SetColor(ALBEDO, albedo);
}

void SkinWearer::Wear(const Skin* skin) {
    _worn = skin;
    // Body and visor fall back separately: a skin with matBody but no matVisor recolours the body
    // and returns the visor to its recorded material.
    for (size_t i = 0; i < body.size(); ++i)
        if (body[i]) SwapMaterial(*body[i], skin && skin->matBody ? skin->matBody : _ownBody[i]);
    for (size_t i = 0; i < visor.size(); ++i)
        if (visor[i]) SwapMaterial(*visor[i], skin && skin->matVisor ? skin->matVisor : _ownVisor[i]);
    // The old headwear goes even when the next skin has none, so pieces never pile up on the head.
    if (_headwear) es::Destroy(_headwear.Get());
    _headwear = nullptr;
    if (skin && skin->headwear && tHead) {
        _headwear = es::Instantiate(skin->headwear.Get(), tHead.Get());
        _headwear->SetActive(true);
    }
}

} // namespace Orvel
