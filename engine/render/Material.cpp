/*
 * Builds materials from JSON and stores their properties by name as a number, a colour or a
 * texture. LoadAsset() reads the file and supplies a texture loader to FromJson(), which checks
 * each value and throws std::runtime_error naming the place of the first bad one. LoadAsset()
 * turns that into a ContentError. Every construction and clone draws a new id from one counter.
 */
#include "engine/render/Material.h"

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/render/ReportOnce.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include <atomic>
#include <stdexcept>

namespace es {

namespace {
// Atomic, so materials created on different threads get different ids. Counting starts at 1.
uint32_t NextId() {
    static std::atomic<uint32_t> next{1};
    return next++;
}

// The blend mode a shader implies when the JSON has no "renderMode". Names not listed, such as
// "Lit", are opaque.
RenderMode DefaultMode(const std::string& shader) {
    if (shader == "Transparent" || shader == "Sprite" || shader == "UI") return RenderMode::Transparent;
    if (shader == "Additive" || shader == "Particle") return RenderMode::Additive;
    return RenderMode::Opaque;
}

// Reads the pairs of digits after the first character, which the caller has already matched as
// '#'. "#FF8000" gives 255, 128, 0 and keeps the preset alpha of 255. `out` is written only on
// success.
bool ParseHex(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned x = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = s[1 + i * 2 + k];
            unsigned d = c >= '0' && c <= '9'   ? unsigned(c - '0')
                         : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                         : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                                : 99u;
            // The 99 given to a character that is not a hex digit is caught here.
            if (d > 15) return false;
            x = x * 16 + d;
        }
        v[i] = x;
    }
    out = {float(v[0]) / 255.f, float(v[1]) / 255.f, float(v[2]) / 255.f, float(v[3]) / 255.f};
    return true;
}
} // namespace

Material::Material() : _id(NextId()) {}

Material::Material(std::string shaderName, RenderMode mode)
    : shader(std::move(shaderName)), renderMode(mode), _id(NextId()) {}

// Copies the properties but shares their textures. The fresh id keeps the clone distinct from its
// source.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->_id = NextId();
    return m;
}

// A property of another type counts as absent: asking for a float where a colour is stored gives
// the fallback. GetColor() and GetTexture() work the same way, the latter with nullptr.
float Material::GetFloat(const std::string& prop, float fallback) const {
    auto it = _props.find(prop);
    if (it == _props.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

Color Material::GetColor(const std::string& prop, Color fallback) const {
    auto it = _props.find(prop);
    if (it == _props.end()) return fallback;
    if (auto* c = std::get_if<Color>(&it->second)) return *c;
    return fallback;
}

TexturePtr Material::GetTexture(const std::string& prop) const {
    auto it = _props.find(prop);
    if (it == _props.end()) return nullptr;
    if (auto* t = std::get_if<TexturePtr>(&it->second)) return *t;
    return nullptr;
}

std::shared_ptr<Material> Material::LoadAsset(const std::string& file, const std::string& resourcePath) {
    std::string text = Resources::ReadText(file);
    // A missing texture does not fail the material; it is reported and replaced by magenta.
    auto loadTexture = [&](const std::string& texPath) -> TexturePtr {
        if (auto t = Resources::Load<Texture>(texPath)) return t;
        ReportOnce("Material " + resourcePath + ": texture " + texPath + Texture::EXTENSION +
                   " is missing; showing magenta");
        return Texture::Magenta();
    };
    try {
        return FromJson(text, file, loadTexture);
    } catch (const std::runtime_error& e) {
        throw ContentError(file, "", std::string("a material (") + e.what() + ")");
    }
}

// Accepts just these two spellings of each mode and leaves `out` alone when it returns false.
bool Material::ParseRenderMode(std::string_view s, RenderMode& out) {
    if (s == "opaque" || s == "Opaque")
        out = RenderMode::Opaque;
    else if (s == "transparent" || s == "Transparent")
        out = RenderMode::Transparent;
    else if (s == "additive" || s == "Additive")
        out = RenderMode::Additive;
    else
        return false;
    return true;
}

std::shared_ptr<Material>
Material::FromJson(std::string_view text, const std::string& where,
                   const std::function<TexturePtr(const std::string&)>& loadTexture) {
    // With exceptions turned off, a syntax error comes back as a discarded value, tested on the
    // next line.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error(where + ": not a JSON object");
    auto m = std::make_shared<Material>();
    m->name = where;
    if (auto it = j.find("shader"); it != j.end()) {
        static const char* KNOWN[] = {"Lit",    "Unlit",    "Transparent", "Additive",
                                      "Sprite", "Particle", "UI",          "Outline"};
        if (!it->is_string()) throw std::runtime_error(where + ": /shader should be a shader name");
        std::string s = it->get<std::string>();
        bool known = false;
        for (const char* k : KNOWN)
            known = known || s == k;
        if (!known) throw std::runtime_error(where + ": /shader \"" + s + "\" is not a known shader");
        m->shader = s;
    }
    // Must follow the shader and precede "renderMode", so that an explicit mode overrides the
    // shader's default.
    m->renderMode = DefaultMode(m->shader);
    if (auto it = j.find("renderMode"); it != j.end()) {
        // The type test comes first because get<std::string>() throws on a value that is not a
        // string.
        if (!it->is_string() || !ParseRenderMode(it->get<std::string>(), m->renderMode))
            throw std::runtime_error(where + ": /renderMode should be opaque, transparent or additive");
    }
    if (auto it = j.find("properties"); it != j.end()) {
        if (!it->is_object()) throw std::runtime_error(where + ": /properties should be an object");
        for (auto& [key, v] : it->items()) {
            std::string at = where + ": /properties/" + key;
            if (v.is_number()) {
                m->SetFloat(key, v.get<float>());
            } else if (v.is_array()) {
                if (v.size() != 3 && v.size() != 4)
                    throw std::runtime_error(at + " should be a colour of 3 or 4 numbers");
                // Alpha starts at 1, so [1, 0.5, 0] becomes an opaque orange. The numbers are
                // stored as given, without clamping to 0..1.
                float c[4] = {1, 1, 1, 1};
                for (size_t i = 0; i < v.size(); ++i) {
                    if (!v[i].is_number())
                        throw std::runtime_error(at + "/" + std::to_string(i) + " should be a number");
                    c[i] = v[i].get<float>();
                }
                m->SetColor(key, {c[0], c[1], c[2], c[3]});
            } else if (v.is_string()) {
                std::string s = v.get<std::string>();
                Color c;
                // The leading '#' decides: "#FF0000" is a colour, while other strings are taken as
                // texture paths.
                if (!s.empty() && s[0] == '#') {
                    if (!ParseHex(s, c)) throw std::runtime_error(at + " should be #RRGGBB or #RRGGBBAA");
                    m->SetColor(key, c);
                } else {
                    // Without a loader, each texture property becomes magenta, so a material can
                    // be parsed without reading texture files.
                    m->SetTexture(key, loadTexture ? loadTexture(s) : Texture::Magenta());
                }
            } else {
                throw std::runtime_error(at + " should be a number, a colour or a texture path");
            }
        }
    }
    return m;
}

} // namespace es
