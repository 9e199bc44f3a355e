// One numbered end wall at the far end of a level with a finale. Its manager numbers and colours it
// (SetWall: "X" + ID on its label, the colour on its mesh); the finale's projectile or energy wave
// breaks it (DestroyWall): the wall hides and a shattered copy in its colour bursts forward in
// pieces that shrink away. The wall's collider carries the tag "WallEnd".
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace es {
class GameObject;
class MeshRenderer;
namespace ui {
class Text;
}
} // namespace es

namespace Orvel {

class Wall_End : public OvBehaviour {
public:
    // The burst of the pieces: an impulse away from the fracture's centre plus one along world
    // forward, and what the pieces shrink to (local scale) over the seconds given.
    static constexpr float PIECE_SPREAD = 25, PIECE_FORWARD = 55;
    static constexpr es::Vec3 PIECE_END_SCALE{0.005f, 0.005f, 0.05f};
    static constexpr float PIECE_SHRINK_TIME = 2.5f;
    static constexpr float SHAKE = 5, SHAKE_TIME = 0.5f;

    es::Ref<es::MeshRenderer> _render; // found on creation: the first mesh renderer in the wall
    es::Ref<es::ui::Text> _text;       // found on creation: the first text in the wall
    int32_t ID = 0;                    // the wall's number, 1 for the first
    es::Color _color = es::Color::White();
    es::Ref<es::GameObject> _fxDirt;   // not read by the game
    es::Ref<es::GameObject> _fracture; // the shattered wall: a set of rigid pieces

    void Awake() override;

    // Colours the wall and labels it "X" + ID.
    void SetWall(es::Color c);
    // Shatters the wall.
    void DestroyWall();
    // True once the wall has shattered.
    bool Broken() const { return _broken; }

    static void Reflect(es::Reflector<Wall_End>& r);

private:
    void FindParts();

    bool _broken = false;
};

} // namespace Orvel
