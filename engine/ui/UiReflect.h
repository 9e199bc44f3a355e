// Private to engine/ui: what the UI's Reflect functions need (codecs and enum names), so every
// source sees the same ones.
#pragma once

#include "engine/content/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace es {
// Content field types: a texture or a font named by its resource path (see UiAssets.h).
template <> struct Codec<TexturePtr> : SimpleClone<TexturePtr> {
    static void Load(TexturePtr& f, const Json& j, LoadContext& c);
};
template <> struct Codec<FontPtr> : SimpleClone<FontPtr> {
    static void Load(FontPtr& f, const Json& j, LoadContext& c);
};
} // namespace es

ES_ENUM_NAMES(es::ui::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
ES_ENUM_NAMES(es::ui::RenderMode, "ScreenSpaceOverlay", "WorldSpace")
ES_ENUM_NAMES(es::ui::ImageType, "Simple", "Filled")
ES_ENUM_NAMES(es::ui::FillMethod, "Horizontal", "Vertical", "Radial360")
ES_ENUM_NAMES(es::ui::TextEffect, "None", "Shadow", "Outline")
ES_ENUM_NAMES(es::ui::ButtonTransition, "None", "ColorTint")
ES_ENUM_NAMES(es::ui::GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount")
