// Progression: what the player earns beyond the level number. Skins are cosmetic looks of the
// player's figure, picked from a grid; locked ones are unlocked by a rewarded video.
//   Skin          one skin resource ("Skins/Skin0" ...): its key, grid icon and look
//   SkinModule    the catalogue and the saved choice ("SKIN", "SKIN" + key)
//   SkinMenu      the grid screen; SkinButton one cell of it
//   SMUnlockRandom the grid screen with a rewarded "unlock a random skin" button
//   SkinWearer    on a figure (the player's character, its clones): wears the chosen skin
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace es {
class GameObject;
class Material;
} // namespace es

namespace Orvel {

class Skin : public OvBehaviour {
public:
    std::string key;         // identity in the saved data; the shipped skins use their resource name
    std::string description; // not shown
    es::TexturePtr sprite;   // icon on the skin's button in the grid
    int cost = 0;            // not used: skins are unlocked by rewarded videos

    // The look. A material left empty keeps the figure's own; no headwear wears none.
    std::shared_ptr<es::Material> matBody;  // the body parts
    std::shared_ptr<es::Material> matVisor; // the visor
    es::Ref<es::GameObject> headwear;       // inside this template: placed on the figure's head

    static void Reflect(es::Reflector<Skin>& r);
};

} // namespace Orvel
