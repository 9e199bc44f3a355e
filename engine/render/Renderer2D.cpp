/*
 * Records quads and glyphs during a frame without calling GL, for a renderer to read back through
 * Quads and Canvases. DrawText and the Rect form of DrawQuad both end in the four-corner DrawQuad,
 * which stamps the current order and canvas on each record. SetOrder and BeginWorldCanvas
 * therefore affect only later draws, and Clear has to run between frames or old quads pile up.
 */
#include "engine/render/Renderer2D.h"

#include "engine/core/Check.h"
#include "engine/render/Font.h"

namespace es {

void Renderer2D::Clear() {
    _quads.clear();
    _canvases.clear();
    _order = 0;
    _canvas = -1;
}

void Renderer2D::BeginWorldCanvas(const Mat4& canvasToWorld) {
    ES_ASSERT(_canvas < 0, "BeginWorldCanvas called inside another world canvas; call EndWorldCanvas first");
    _canvases.push_back(canvasToWorld);
    // Quads keep this index and not a pointer, so it still holds when the vector grows.
    _canvas = int(_canvases.size()) - 1;
}

void Renderer2D::EndWorldCanvas() {
    ES_ASSERT(_canvas >= 0, "EndWorldCanvas called without BeginWorldCanvas");
    _canvas = -1;
}

void Renderer2D::DrawQuad(const Rect& rect, Color color, const Texture* texture, const Rect& uv) {
    Vec2 c[4] = {{rect.x, rect.y},
                 {rect.x + rect.width, rect.y},
                 {rect.x + rect.width, rect.y + rect.height},
                 {rect.x, rect.y + rect.height}};
    DrawQuad(c, color, texture, uv);
}

void Renderer2D::DrawQuad(const Vec2 corners[4], Color color, const Texture* texture, const Rect& uv) {
    // Invisible quads are not recorded, so they take no seq and do not count in QuadCount.
    if (color.a <= 0) return;
    Quad q;
    q.order = _order;
    q.canvas = _canvas;
    q.seq = int(_quads.size());
    q.texture = texture;
    const float us[4] = {uv.x, uv.x + uv.width, uv.x + uv.width, uv.x};
    const float vs[4] = {uv.y, uv.y, uv.y + uv.height, uv.y + uv.height};
    for (int i = 0; i < 4; ++i)
        q.v[i] = {corners[i].x, corners[i].y, 0, us[i], vs[i], color.r, color.g, color.b, color.a};
    _quads.push_back(q);
}

void Renderer2D::DrawText(const Font& font, std::string_view text, Vec2 position, float size, Color color,
                          TextAlign align) {
    float scale = size / Font::BAKE_SIZE;
    float y = position.y;
    size_t lineStart = 0;
    // The <= lets an empty text or a trailing newline pass once as an empty line; after the last
    // line lineStart is size + 1, which ends the loop.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        float width = font.LineWidth(line, size);
        float x = align == TextAlign::Left     ? position.x
                  : align == TextAlign::Center ? position.x - width * 0.5f
                                               : position.x - width;
        for (size_t i = 0; i < line.size();) {
            const Font::Glyph& g = font.GlyphFor(Font::NextCodePoint(line, i));
            // Glyphs without width, such as a space, add no quad but still advance x.
            if (g.x1 > g.x0) {
                DrawQuad(
                    Rect(x + g.x0 * scale, y + g.y0 * scale, (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale),
                    color, &font.Atlas(), Rect(g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0));
            }
            x += g.advance * scale;
        }
        y -= font.LineHeight(size);
        lineStart = lineEnd + 1;
    }
}

} // namespace es
