// The 2D layer for the UI: textured, tinted quads and text in screen pixels (origin bottom-left, y
// up), drawn after the 3D pass in order (a higher `order` later; equal orders in the order drawn).
// World-space canvases: quads between BeginWorldCanvas and EndWorldCanvas are in the canvas's own
// units, placed by its matrix, and drawn inside the 3D pass with depth testing, after transparent
// meshes. Textures and fonts must stay alive until the frame ends. Without GL the calls are counted
// but nothing is drawn.
#pragma once

#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace es {

class Texture;
class Font;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

enum class TextAlign { Left, Center, Right };

class Renderer2D {
public:
    // Draws that follow go at this order (default 0) until changed; reset each frame.
    void SetOrder(int order) { _order = order; }
    int Order() const { return _order; }

    // A quad covering `rect`; `texture` null draws flat colour; `uv` picks part of the texture (v up).
    void DrawQuad(const Rect& rect, Color color, const Texture* texture = nullptr,
                  const Rect& uv = {0, 0, 1, 1});
    // A quad with any four corners (counter-clockwise from bottom-left), e.g. rotated widgets.
    void DrawQuad(const Vec2 corners[4], Color color, const Texture* texture = nullptr,
                  const Rect& uv = {0, 0, 1, 1});
    // Text with its first line's baseline at `position.y`; `align` places it left of, centred on or
    // right of `position.x`. `size` is the font's pixel height. '\n' starts a new line.
    void DrawText(const Font& font, std::string_view utf8, Vec2 position, float size, Color color,
                  TextAlign align = TextAlign::Left);

    void BeginWorldCanvas(const Mat4& canvasToWorld);
    void EndWorldCanvas();

    int QuadCount() const { return int(_quads.size()); }

    // Renderer side.
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct Quad {
        int order;
        int canvas; // -1 screen, else index into canvases
        int seq;
        const Texture* texture;
        Vertex v[4];
    };
    const std::vector<Quad>& Quads() const { return _quads; }
    const std::vector<Mat4>& Canvases() const { return _canvases; }
    void Clear();

private:
    std::vector<Quad> _quads;
    std::vector<Mat4> _canvases;
    int _order = 0;
    int _canvas = -1;
};

} // namespace es
