// SpriteRenderer: a flat textured quad in the world (effects, markers, icons over heads), tinted by
// `color`, optionally turned to face the camera (billboard). Drawn with the transparent meshes.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace es {

class SpriteRenderer : public Behaviour {
public:
    SpritePtr sprite;
    Color color = Color::White();
    // World units before the transform's scale; (0, 0) takes the sprite's own size.
    Vec2 size{0, 0};
    bool billboard = false;
    bool additive = false;
    int sortingOrder = 0; // unused by depth sorting today; kept for content

    Vec2 DrawnSize() const;
    // The material this renderer draws with (made on demand from the fields above).
    const Material& DrawMaterial();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<SpriteRenderer>& r);

private:
    MaterialPtr _material;
};

} // namespace es
