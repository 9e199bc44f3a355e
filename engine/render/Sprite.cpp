/*
 * Makes sprites from textures: LoadAsset asks Resources first, so that the texture is shared, and
 * FromTexture replaces a null texture and a scale of zero or less, which WorldSize would otherwise
 * divide by.
 */
#include "engine/render/Sprite.h"

#include "engine/content/Resources.h"

namespace es {

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& file, const std::string& resourcePath) {
    TexturePtr t = Resources::Load<Texture>(resourcePath);
    return FromTexture(t ? t : Texture::Load(file));
}

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr texture, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = texture ? std::move(texture) : Texture::Magenta();
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

Vec2 Sprite::PixelSize() const {
    if (!texture) return Vec2(0);
    return {float(texture->width()) * uv.width, float(texture->height()) * uv.height};
}

} // namespace es
