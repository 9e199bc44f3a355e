// On a figure that wears the player's skin (the player's character and its clones): on creation
// it wears the skin chosen in the SkinModule, and the next one whenever the player picks another.
// Wearing a skin swaps the materials of the body and visor parts (keeping the element colour the
// figure has on them) and puts the skin's headwear on the head bone. Without a SkinModule the
// figure keeps its own look.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace es {
class GameObject;
class Material;
class MeshRenderer;
class Transform;
} // namespace es

namespace Orvel {

class Skin;

class SkinWearer : public OvBehaviour {
public:
    std::vector<es::Ref<es::MeshRenderer>> body;  // parts that take the skin's body material
    std::vector<es::Ref<es::MeshRenderer>> visor; // parts that take its visor material
    es::Ref<es::Transform> tHead;                 // where the headwear goes

    void Awake() override;
    // Wears `skin`; nullptr puts the figure's own look back.
    void Wear(const Skin* skin);

    const Skin* worn() const { return _worn; }
    es::GameObject* headwear() const { return _headwear.Get(); }

    static void Reflect(es::Reflector<SkinWearer>& r);

private:
    static void SwapMaterial(es::MeshRenderer& r, const std::shared_ptr<es::Material>& m);

    std::vector<std::shared_ptr<es::Material>> _ownBody, _ownVisor; // the figure's own materials
    es::Ref<es::GameObject> _headwear;
    const Skin* _worn = nullptr;
};

} // namespace Orvel
