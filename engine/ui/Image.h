// Image: a sprite (a texture, or a part of it picked by uvRect) or a flat colour filling its rect.
// Filled images show only part of it: Horizontal and Vertical fills cut the quad (and its uvs) from
// fillOrigin; Radial360 sweeps a pie from the centre, starting at fillOrigin (0 bottom, 1 right,
// 2 top, 3 left) clockwise unless told otherwise. As in the usual UI tools, the sweep is measured in
// the rect's own 0..1 space, so a fill of 1/8 always reaches a corner.
#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace es::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    TexturePtr sprite;       // null draws flat colour
    Vec4 uvRect{0, 0, 1, 1}; // x, y, width, height of the part of the sprite shown (v up)
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0; // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: see above
    bool fillClockwise = true;
    bool preserveAspect = false; // shrink to the sprite's aspect, centred in the rect

    // 0..1; values outside are clamped (also ones read from content).
    float fillAmount() const { return Clamp01(_fillAmount); }
    void fillAmount(float amount) { _fillAmount = Clamp01(amount); }

    void Draw(const DrawContext& ctx, const Rect& rect) const override;

    // The rect actually covered by the sprite once preserveAspect is applied.
    Rect DrawnRect(const Rect& rect) const;

    static void Reflect(Reflector<Image>& r);

private:
    float _fillAmount = 1;
};

} // namespace es::ui
