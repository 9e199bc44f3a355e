/*
 * Keeps a sprite component registered with its world's RenderSystem between OnEnable and
 * OnDisable, and answers what size and material to draw it with. Both answers are worked out from
 * the public fields at each call, so a changed field needs no notification.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace es {

Vec2 SpriteRenderer::DrawnSize() const {
    // Both sides have to be above zero: (2, 0) also falls back to the sprite's size.
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->WorldSize() : Vec2(1);
}

const Material& SpriteRenderer::DrawMaterial() {
    // Made once and rewritten on each call, so a reference returned earlier shows later changes
    // too.
    if (!_material) _material = std::make_shared<Material>("Sprite", RenderMode::Transparent);
    _material->renderMode = additive ? RenderMode::Additive : RenderMode::Transparent;
    _material->shader = additive ? "Additive" : "Sprite";
    _material->color(color);
    _material->mainTexture(sprite ? sprite->texture : Texture::White());
    return *_material;
}

void SpriteRenderer::OnEnable() {
    gameObject()->world()->Service<RenderSystem>().Add(this);
}
void SpriteRenderer::OnDisable() {
    gameObject()->world()->Service<RenderSystem>().Remove(this);
}

void SpriteRenderer::Reflect(Reflector<SpriteRenderer>& r) {
    r.Field("sprite", &SpriteRenderer::sprite);
    r.Field("color", &SpriteRenderer::color);
    r.Field("size", &SpriteRenderer::size);
    r.Field("billboard", &SpriteRenderer::billboard);
    r.Field("additive", &SpriteRenderer::additive);
    r.Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

} // namespace es
