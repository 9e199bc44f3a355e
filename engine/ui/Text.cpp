/*
 * Measures a block of text and draws it line by line, with shadow or outline copies beneath it.
 * Draw takes the block's height from PreferredSize, which uses the same resolved font, so
 * alignment matches what is drawn. Positions are worked out in reference units; each line's anchor
 * point then goes through the placement, and the font size through its scale.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiReflect.h"

#include <algorithm>
#include <cmath>

namespace es::ui {

const Font& Text::ResolvedFont() const {
    return font ? *font : *Font::Default();
}

Vec2 Text::PreferredSize() const {
    const Font& f = ResolvedFont();
    // Empty text counts as one line, and a trailing '\n' adds another.
    int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    float width = f.Measure(text, fontSize).x;
    // lineSpacing stretches only the steps between lines: three lines take one ascent-to-descent
    // extent plus two steps.
    float height =
        f.Ascent(fontSize) - f.Descent(fontSize) + float(lines - 1) * f.LineHeight(fontSize) * lineSpacing;
    return {width, height};
}

void Text::Draw(const DrawContext& ctx, const Rect& rect) const {
    if (text.empty()) return;
    Color c = FinalColor(ctx.alpha);
    if (c.a <= 0) return;
    const Font& f = ResolvedFont();
    float blockHeight = PreferredSize().y;
    float hf = HorizontalFactor(alignment), vf = VerticalFactor(alignment);
    TextAlign align = hf == 0 ? TextAlign::Left : hf == 1 ? TextAlign::Right : TextAlign::Center;
    float x = rect.x + rect.width * hf;
    // A block 60 high in a rect of 100 starts 20 below the top when vf is 0.5; a block taller than
    // the rect makes the difference negative and rises above it.
    float top = rect.y + rect.height - (rect.height - blockHeight) * vf;
    float lineStep = f.LineHeight(fontSize) * lineSpacing;
    float screenSize = fontSize * ctx.toScreen.Scale();

    Vec2 offsets[4];
    int copies = 0;
    if (effect == TextEffect::Shadow) {
        offsets[copies++] = effectDistance;
    } else if (effect == TextEffect::Outline) {
        Vec2 d = glm::abs(effectDistance);
        offsets[copies++] = {d.x, d.y};
        offsets[copies++] = {-d.x, d.y};
        offsets[copies++] = {d.x, -d.y};
        offsets[copies++] = {-d.x, -d.y};
    }
    // Multiplied by the text's final alpha so that the effect fades along with the text and its
    // canvas groups.
    Color ec{effectColor.r, effectColor.g, effectColor.b, effectColor.a * c.a};

    auto drawAll = [&](Vec2 offset, Color color) {
        float baseline = top - f.Ascent(fontSize);
        size_t start = 0;
        // The search ends once start passes size(), as end + 1 does after the last line. Empty
        // lines draw nothing but still move the baseline down.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string_view line(text.data() + start, end - start);
            if (!line.empty())
                ctx.out.DrawText(f, line, ctx.toScreen.Apply(Vec2(x, baseline) + offset), screenSize, color,
                                 align);
            baseline -= lineStep;
            start = end + 1;
        }
    };
    // The copies go first so that the text itself is drawn over them.
    if (ec.a > 0)
        for (int i = 0; i < copies; ++i)
            drawAll(offsets[i], ec);
    drawAll(Vec2(0), c);
}

void Text::Reflect(Reflector<Text>& r) {
    r.Field("text", &Text::text);
    r.Field("font", &Text::font);
    r.Field("fontSize", &Text::fontSize);
    r.Field("lineSpacing", &Text::lineSpacing);
    r.Field("alignment", &Text::alignment);
    r.Field("effect", &Text::effect);
    r.Field("effectColor", &Text::effectColor);
    r.Field("effectDistance", &Text::effectDistance);
}

} // namespace es::ui
