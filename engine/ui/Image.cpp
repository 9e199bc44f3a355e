#include "engine/ui/Image.h"

#include "engine/ui/UiReflect.h"

#include <algorithm>
#include <cmath>

namespace es::ui {
namespace {

// Maps rect-space points to the sprite's uvs (affine, axis-aligned).
struct UvMap {
    Rect r;
    Vec4 uv;
    Vec2 operator()(Vec2 p) const {
        return {uv.x + (p.x - r.x) / r.width * uv.z, uv.y + (p.y - r.y) / r.height * uv.w};
    }
};

struct Emitter {
    const DrawContext& ctx;
    Color color;
    const Texture* texture;
    UvMap map;

    void RectPiece(Vec2 a, Vec2 b) const {
        Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        if (hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return;
        const Vec2 c[4] = {ctx.toScreen.Apply(lo), ctx.toScreen.Apply({hi.x, lo.y}), ctx.toScreen.Apply(hi),
                           ctx.toScreen.Apply({lo.x, hi.y})};
        Vec2 uvLo = map(lo), uvHi = map(hi);
        ctx.out.DrawQuad(c, color, texture, Rect(uvLo.x, uvLo.y, uvHi.x - uvLo.x, uvHi.y - uvLo.y));
    }

    // A triangle with a horizontal edge c0-c1 and a vertical edge c1-c2, drawn as a quad whose last two
    // corners coincide: the quad's uv rectangle then gives each of the three corners its exact uv.
    void RightTriangle(Vec2 c0, Vec2 c1, Vec2 c2) const {
        const Vec2 c[4] = {ctx.toScreen.Apply(c0), ctx.toScreen.Apply(c1), ctx.toScreen.Apply(c2),
                           ctx.toScreen.Apply(c2)};
        Vec2 u0 = map(c0), u1 = map(c1), u2 = map(c2);
        ctx.out.DrawQuad(c, color, texture, Rect(u0.x, u0.y, u1.x - u0.x, u2.y - u0.y));
    }

    // A triangle with its right angle at `a`, `o`-`a` and `a`-`b` along the axes.
    void Corner(Vec2 o, Vec2 a, Vec2 b) const {
        if (std::abs(o.y - a.y) < std::abs(o.x - a.x))
            RightTriangle(o, a, b); // o-a is horizontal
        else
            RightTriangle(b, a, o);
    }
};

Vec2 RotateQuarter(Vec2 d, bool clockwise) {
    return clockwise ? Vec2(d.y, -d.x) : Vec2(-d.y, d.x);
}

// The rect swept from the centre, starting at the edge `origin` points to. Each quarter of the sweep
// covers one quadrant (centre to a corner); a partial quadrant is a right triangle, or a rectangle and
// a right triangle, measured in the rect's normalised space.
void Radial(const Emitter& e, const Rect& r, float amount, int origin, bool clockwise) {
    static const Vec2 ORIGINS[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}; // bottom, right, top, left
    Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f), half(r.width * 0.5f, r.height * 0.5f);
    Vec2 d = ORIGINS[std::clamp(origin, 0, 3)];
    float sweep = amount * 360.0f;
    for (int k = 0; k < 4; ++k, d = RotateQuarter(d, clockwise)) {
        Vec2 n = RotateQuarter(d, clockwise);
        auto P = [&](float s, float t) { return centre + (s * d + t * n) * half; };
        float phi = std::clamp(sweep - 90.0f * float(k), 0.0f, 90.0f);
        if (phi <= 0) break;
        if (phi >= 90) {
            e.RectPiece(P(0, 0), P(1, 1));
        } else if (phi <= 45) {
            e.Corner(P(0, 0), P(1, 0), P(1, std::tan(glm::radians(phi))));
        } else {
            float s = 1.0f / std::tan(glm::radians(phi));
            e.RectPiece(P(s, 0), P(1, 1));
            e.Corner(P(0, 0), P(s, 0), P(s, 1));
        }
    }
}

} // namespace

Rect Image::DrawnRect(const Rect& rect) const {
    if (!preserveAspect || !sprite || sprite->height() <= 0 || uvRect.w == 0) return rect;
    float aspect = std::abs(float(sprite->width()) * uvRect.z / (float(sprite->height()) * uvRect.w));
    if (aspect <= 0 || rect.height <= 0) return rect;
    float w = rect.width, h = rect.height;
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

void Image::Draw(const DrawContext& ctx, const Rect& rect) const {
    Color c = FinalColor(ctx.alpha);
    if (c.a <= 0) return;
    Rect r = DrawnRect(rect);
    if (r.width <= 0 || r.height <= 0) return;
    Emitter e{ctx, c, sprite.get(), {r, uvRect}};
    float a = fillAmount();
    Vec2 lo(r.x, r.y), hi(r.x + r.width, r.y + r.height);
    if (type == ImageType::Simple || a >= 1) {
        e.RectPiece(lo, hi);
        return;
    }
    if (a <= 0) return;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (fillOrigin == 1)
            e.RectPiece({hi.x - r.width * a, lo.y}, hi);
        else
            e.RectPiece(lo, {lo.x + r.width * a, hi.y});
        break;
    case FillMethod::Vertical:
        if (fillOrigin == 1)
            e.RectPiece({lo.x, hi.y - r.height * a}, hi);
        else
            e.RectPiece(lo, {hi.x, lo.y + r.height * a});
        break;
    case FillMethod::Radial360:
        Radial(e, r, a, fillOrigin, fillClockwise);
        break;
    }
}

void Image::Reflect(Reflector<Image>& r) {
    r.Field("sprite", &Image::sprite);
    r.Field("uvRect", &Image::uvRect);
    r.Field("imageType", &Image::type);
    r.Field("fillMethod", &Image::fillMethod);
    r.Field("fillOrigin", &Image::fillOrigin);
    r.Field("fillClockwise", &Image::fillClockwise);
    r.Field("fillAmount", &Image::_fillAmount);
    r.Field("preserveAspect", &Image::preserveAspect);
}

} // namespace es::ui
