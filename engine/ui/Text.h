// Text: a string in a font shipped under Resources/Fonts (the default font when none is set), sized
// in reference pixels and aligned inside its rect. An outline or a drop shadow in effectColor keeps
// it readable over the game. Lines break at '\n' only. Text follows its widget's scale but not
// its rotation. A Text is no raycast target unless told (labels should not catch touches).
#pragma once

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace es::ui {

enum class TextEffect { None, Shadow, Outline };

class Text : public Graphic {
public:
    std::string text;
    FontPtr font;          // null: the default font
    float fontSize = 48;   // reference pixels (the font's pixel height)
    float lineSpacing = 1; // multiplies the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{2, -2}; // reference pixels; the outline uses its absolute values

    Text() { raycastTarget = false; }

    void Draw(const DrawContext& ctx, const Rect& rect) const override;

    const Font& ResolvedFont() const;
    // Size of the text block at fontSize, in reference pixels.
    Vec2 PreferredSize() const;

    static void Reflect(Reflector<Text>& r);
};

} // namespace es::ui
