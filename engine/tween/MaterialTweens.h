// Tweens of a material's named properties: a colour, its alpha, a float. The target is the material
// (DOTween::Kill(material) ends them); the tween holds it weakly and ends quietly once nobody else
// holds it. Property names follow engine/render/Material.h (`_Color` by default).
#pragma once

#include "engine/tween/Tween.h"

#include <memory>
#include <string>

namespace es {

class Material;

Tween DOColor(const std::shared_ptr<Material>& material, Color end, const std::string& property,
              float duration);
Tween DOColor(const std::shared_ptr<Material>& material, Color end, float duration);
// Alpha of `_Color` (or of `property`), 0..1.
Tween DOFade(const std::shared_ptr<Material>& material, float endAlpha, float duration);
Tween DOFade(const std::shared_ptr<Material>& material, float endAlpha, const std::string& property,
             float duration);
Tween DOFloat(const std::shared_ptr<Material>& material, float end, const std::string& property,
              float duration);

} // namespace es
