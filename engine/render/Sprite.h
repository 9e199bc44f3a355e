// A sprite: a texture (or part of one) with a size in world units, for SpriteRenderer and the UI.
#pragma once

#include "engine/content/Asset.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Texture.h"

#include <memory>

namespace es {

class Sprite : public Asset {
public:
    static constexpr const char* EXTENSION = ".png";
    // Resources loader: shares the texture of the same path; a broken PNG gives the magenta fallback.
    static std::shared_ptr<Sprite> LoadAsset(const std::string& file, const std::string& resourcePath);
    static std::shared_ptr<Sprite> FromTexture(TexturePtr texture, float pixelsPerUnit = 100);

    TexturePtr texture;
    Rect uv{0, 0, 1, 1};       // part of the texture, v up
    float pixelsPerUnit = 100; // texture pixels per world unit

    // Size in pixels of the part shown, and in world units.
    Vec2 PixelSize() const;
    Vec2 WorldSize() const { return PixelSize() / pixelsPerUnit; }
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace es
