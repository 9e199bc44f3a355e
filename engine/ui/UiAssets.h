// Sprites (.png) and fonts (.ttf) by resource path, loaded once through Resources and shared; UI
// content names them the same way ("Sprites/Joystick", "Fonts/DejaVuSans-Bold").
#pragma once

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include <string_view>

namespace es::ui {

// nullptr (and a logged reason) when the file is missing or unreadable.
TexturePtr LoadTexture(std::string_view resourcePath);
FontPtr LoadFont(std::string_view resourcePath);

} // namespace es::ui
