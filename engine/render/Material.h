// A material: which shader draws it, how it blends, and named properties (floats, colours,
// textures) the shader reads. Names follow the content: `_Color` (tint), `_AlbedoColor` (a second
// tint multiplied in), `_MainTex`, `_Dissolve` (0 = whole, 1 = gone), `_EdgeColor`, `_EdgeWidth`,
// `_HalfLambert` (0 = Lambert, 1 = half-Lambert wrap), `_Emission` (colour added unlit).
//
// `.mat.json`:
//   { "shader": "Lit", "renderMode": "opaque",
//     "properties": { "_Color": [1, 0.5, 0, 1], "_Dissolve": 0, "_MainTex": "Textures/Stone" } }
// shader: Lit | Unlit | Transparent | Additive | Sprite | Particle | UI | Outline.
// renderMode: opaque | transparent | additive (default from the shader). A colour is an array of 3
// or 4 numbers (0..1) or "#RRGGBB" / "#RRGGBBAA"; any other string is a texture path.
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace es {

enum class RenderMode { Opaque, Transparent, Additive };

class Material : public Asset {
public:
    static constexpr const char* EXTENSION = ".mat.json";
    // Resources loader: textures come through Resources; a missing one is reported once and shows
    // magenta. Throws ContentError for a bad file.
    static std::shared_ptr<Material> LoadAsset(const std::string& file, const std::string& resourcePath);

    using Value = std::variant<float, Color, TexturePtr>;

    Material();
    explicit Material(std::string shaderName, RenderMode mode = RenderMode::Opaque);
    // A copy with its own properties (sharing the textures); the copy has a new id.
    std::shared_ptr<Material> Clone() const;

    std::string shader = "Lit";
    RenderMode renderMode = RenderMode::Opaque;

    void SetFloat(const std::string& prop, float v) { _props[prop] = v; }
    void SetColor(const std::string& prop, Color c) { _props[prop] = c; }
    void SetTexture(const std::string& prop, TexturePtr t) { _props[prop] = std::move(t); }
    // The value, or `fallback` when the property is missing or of another kind.
    float GetFloat(const std::string& prop, float fallback = 0) const;
    Color GetColor(const std::string& prop, Color fallback = Color::White()) const;
    TexturePtr GetTexture(const std::string& prop) const;
    bool HasProperty(const std::string& prop) const { return _props.count(prop) != 0; }
    const std::map<std::string, Value>& Properties() const { return _props; }

    // `_Color`, the usual tint.
    Color color() const { return GetColor("_Color"); }
    void color(Color c) { SetColor("_Color", c); }
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void mainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }

    // Unique per material object (copies get their own); the renderer sorts by it.
    uint32_t Id() const { return _id; }

    // Parses `.mat.json`; textures are resolved through `loadTexture` (a resource path to a texture).
    // Throws std::runtime_error naming `where`, the JSON path and what was expected.
    static std::shared_ptr<Material>
    FromJson(std::string_view json, const std::string& where,
             const std::function<TexturePtr(const std::string&)>& loadTexture);
    // Parses a render mode name; false for an unknown one.
    static bool ParseRenderMode(std::string_view s, RenderMode& out);

private:
    std::map<std::string, Value> _props;
    uint32_t _id;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace es
