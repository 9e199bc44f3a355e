// Private: how particle settings read from content (MinMaxCurve, MinMaxGradient, enum names).
// Included only by the sources that define Reflect functions of this module.
#pragma once

#include "engine/content/Reflect.h"
#include "engine/particles/MinMaxCurve.h"
#include "engine/particles/ParticleModules.h"

ES_ENUM_NAMES(es::ParticleSystemSimulationSpace, "Local", "World")
ES_ENUM_NAMES(es::ParticleSystemShapeType, "Cone", "Sphere", "Hemisphere", "Box", "Edge")

namespace es {

// A number, or {"min": a, "max": b}, or {"constant": c}.
template <> struct Codec<MinMaxCurve> : SimpleClone<MinMaxCurve> {
    static void Load(MinMaxCurve& f, const Json& j, LoadContext& c) {
        if (j.is_number()) {
            f = MinMaxCurve(j.get<float>());
            return;
        }
        if (j.is_object() && j.size() == 1 && j.contains("constant") && j["constant"].is_number()) {
            f = MinMaxCurve(j["constant"].get<float>());
            return;
        }
        if (j.is_object() && j.size() == 2 && j.contains("min") && j.contains("max") &&
            j["min"].is_number() && j["max"].is_number()) {
            f = MinMaxCurve(j["min"].get<float>(), j["max"].get<float>());
            return;
        }
        c.Fail("a number or {\"min\": number, \"max\": number}");
    }
};

// A colour, or {"min": colour, "max": colour}.
template <> struct Codec<MinMaxGradient> : SimpleClone<MinMaxGradient> {
    static void Load(MinMaxGradient& f, const Json& j, LoadContext& c) {
        if (j.is_object()) {
            if (j.size() != 2 || !j.contains("min") || !j.contains("max"))
                c.Fail("a colour or {\"min\": colour, \"max\": colour}");
            Color a, b;
            {
                LoadContext::Scope s(c, "min");
                Codec<Color>::Load(a, j["min"], c);
            }
            {
                LoadContext::Scope s(c, "max");
                Codec<Color>::Load(b, j["max"], c);
            }
            f = MinMaxGradient(a, b);
            return;
        }
        Color col;
        Codec<Color>::Load(col, j, c);
        f = MinMaxGradient(col);
    }
};

} // namespace es
