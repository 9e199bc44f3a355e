// AnimationCurveAsset: an AnimationCurve stored as its own `.curve.json` file (the same JSON as a
// curve field), loaded with Resources::Load<AnimationCurveAsset>("Curves/Hop").
#pragma once

#include "engine/content/Asset.h"
#include "engine/tween/AnimationCurve.h"

#include <memory>
#include <string>

namespace es {

// A curve stored as its own file, Resources::Load<AnimationCurveAsset>("Curves/Hop").
class AnimationCurveAsset : public Asset {
public:
    static constexpr const char* EXTENSION = ".curve.json";
    static std::shared_ptr<AnimationCurveAsset> LoadAsset(const std::string& file,
                                                          const std::string& resourcePath);
    // Parses the JSON text of a curve; `file` names it in errors. Throws ContentError.
    static std::shared_ptr<AnimationCurveAsset> FromJson(const std::string& text, const std::string& file);

    AnimationCurve curve;
};

} // namespace es
