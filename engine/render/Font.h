// A TrueType font baked into a glyph atlas with stb_truetype, for Renderer2D::DrawText. Covers
// printable ASCII and Latin-1; other characters draw as '?'. Sizes are pixel heights (ascent to
// descent of the font's em box, as stb_truetype scales it).
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace es {

class Font : public Asset {
public:
    static constexpr const char* EXTENSION = ".ttf";
    // Resources loader: an unreadable font is reported once and gives the default font.
    static std::shared_ptr<Font> LoadAsset(const std::string& file, const std::string& resourcePath);
    // Resources::Load, or the default font (reported once) when the resource is missing.
    static std::shared_ptr<Font> LoadResource(const std::string& resourcePath);

    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // quad relative to the pen on the baseline, y up, at bake size
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // atlas uv, v up
        float advance = 0;                    // at bake size
    };

    // Loads a .ttf; a missing or broken file is reported once per path and gives the default font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // Bakes from the bytes of a .ttf; nullptr when stb_truetype cannot read them.
    static std::shared_ptr<Font> FromMemory(std::vector<unsigned char> ttf, const std::string& name);
    // The shipped font: Fonts/DejaVuSans-Bold.ttf under the resources root, unless a file is set here.
    static std::shared_ptr<Font> Default();
    static void SetDefaultFontPath(const std::string& path);

    // True for the empty stand-in used when even the default font cannot be read.
    bool IsFallback() const { return _fallback; }
    const Texture& Atlas() const { return *_atlas; }
    // Glyph for a code point; '?' for one outside the atlas.
    const Glyph& GlyphFor(uint32_t codePoint) const;

    // In pixels at `size`: distance from baseline to top, to bottom (negative), and between lines.
    float Ascent(float size) const { return _ascent * size / BAKE_SIZE; }
    float Descent(float size) const { return _descent * size / BAKE_SIZE; }
    float LineHeight(float size) const { return _lineHeight * size / BAKE_SIZE; }
    // Width of the widest line and height of all lines ('\n' breaks lines), in pixels at `size`.
    Vec2 Measure(std::string_view utf8, float size) const;
    float LineWidth(std::string_view utf8Line, float size) const;

    // Decodes one UTF-8 code point at `i`, advancing it; invalid bytes give U+FFFD.
    static uint32_t NextCodePoint(std::string_view s, size_t& i);

    static constexpr float BAKE_SIZE = 48; // pixels

private:
    std::string _name;
    bool _fallback = false;
    std::vector<unsigned char> _ttf;
    std::vector<Glyph> _ascii;  // 32..126
    std::vector<Glyph> _latin1; // 160..255
    Glyph _none;
    float _ascent = 0, _descent = 0, _lineHeight = 0;
    TexturePtr _atlas;
};

using FontPtr = std::shared_ptr<Font>;

} // namespace es
