/*
 * Turns the text of a curve file into a shared asset, filling the curve through the same reflected
 * fields as a curve inside a component.
 */
#include "engine/tween/AnimationCurveAsset.h"
#include "engine/content/Resources.h"

#include "engine/content/Reflect.h"

#include <fstream>
#include <sstream>

namespace es {

std::shared_ptr<AnimationCurveAsset> AnimationCurveAsset::FromJson(const std::string& text,
                                                                   const std::string& file) {
    // Parsing with exceptions off yields a discarded value for malformed text, so the error is
    // raised through ctx, which carries the file name.
    Json j = Json::parse(text, nullptr, false);
    LoadContext ctx;
    ctx.file = file;
    if (j.is_discarded()) ctx.Fail("valid JSON");
    if (!j.is_object()) ctx.Fail("an object {\"keys\": [...]}");
    auto a = std::make_shared<AnimationCurveAsset>();
    LoadFields(TypeOf<AnimationCurve>(), &a->curve, nullptr, j, ctx);
    return a;
}

std::shared_ptr<AnimationCurveAsset> AnimationCurveAsset::LoadAsset(const std::string& file,
                                                                    const std::string&) {
    return FromJson(Resources::ReadText(file), file);
}

} // namespace es
