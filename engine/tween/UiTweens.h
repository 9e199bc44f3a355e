// Tweens of UI widgets: a graphic's colour and alpha (images and texts), an image's fill amount and
// a canvas group's alpha. The target is the component; a tween of a destroyed widget ends quietly.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace es {
namespace ui {
class Graphic;
class Image;
class CanvasGroup;
} // namespace ui

Tween DOColor(ui::Graphic* graphic, Color end, float duration);
// Alpha of the graphic's colour, 0..1.
Tween DOFade(ui::Graphic* graphic, float endAlpha, float duration);
// 0..1 (the image clamps).
Tween DOFillAmount(ui::Image* image, float end, float duration);
Tween DOFade(ui::CanvasGroup* group, float endAlpha, float duration);

} // namespace es
