/*
 * Holds the one current settings object, fills it from JSON and answers layer lookups from it.
 * Load builds a separate object and assigns it only at the end, so a file that fails leaves the
 * current settings untouched. Layers are read before ignoreCollisions, whose pairs are resolved
 * through those names. The LayerMask functions read whatever settings are current when they are
 * called.
 */
#include "engine/content/ProjectSettings.h"

#include "engine/content/ContentError.h"
#include "engine/core/Layers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace es {
namespace {
ProjectSettings& Cur() {
    // Built on first use, so the defaults are there even before any Load or Set.
    static ProjectSettings s;
    return s;
}
} // namespace

ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[5] = "UI";
    // All bits set: every layer collides with every other until a pair is cleared.
    for (auto& m : collisionMask)
        m = 0xFFFFFFFFu;
}

bool ProjectSettings::LayersCollide(int a, int b) const {
    // Layers out of range collide with nothing, and the shift below stays within 32 bits.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (collisionMask[a] >> b) & 1u;
}

const ProjectSettings& ProjectSettings::Current() {
    // Load and Set assign to this same object, so a kept reference sees the new values.
    return Cur();
}
void ProjectSettings::Set(const ProjectSettings& s) {
    Cur() = s;
}

void ProjectSettings::Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file, "", "a project settings file (it cannot be read)");
    std::stringstream ss;
    ss << in.rdbuf();
    // The false argument turns parse exceptions off; bad JSON comes back as a discarded value and
    // is reported as a ContentError below.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ContentError(file, "", "a JSON object");
    // Starts from the constructor's defaults, not from the current settings, so a key absent from
    // the file falls back to its default.
    ProjectSettings s;
    s.rawJson = ss.str();
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object()) throw ContentError(file, "/layers", "an object from layer number to name");
        for (auto l = it->begin(); l != it->end(); ++l) {
            // Stays -1 when the key is not a number, so that case ends in the same error as a
            // number out of range.
            int n = -1;
            try {
                n = std::stoi(l.key());
            } catch (...) {
            }
            if (n < 0 || n > 31 || !l->is_string())
                throw ContentError(file, "/layers/" + l.key(), "a layer number 0..31 with a name");
            // May replace a built-in name: a "5" entry renames "UI".
            s.layers[n] = l->get<std::string>();
        }
    }
    if (auto it = j.find("tags"); it != j.end()) {
        if (!it->is_array()) throw ContentError(file, "/tags", "an array of tag names");
        for (auto& t : *it)
            s.tags.push_back(t.get<std::string>());
    }
    if (auto it = j.find("fixedDeltaTime"); it != j.end()) {
        if (!it->is_number() || it->get<float>() <= 0)
            throw ContentError(file, "/fixedDeltaTime", "seconds above 0");
        s.fixedDeltaTime = it->get<float>();
    }
    if (auto it = j.find("gravity"); it != j.end()) {
        if (!it->is_array() || it->size() != 3) throw ContentError(file, "/gravity", "[x, y, z]");
        s.gravity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
    auto layerIndex = [&](const nlohmann::json& n, const std::string& where) {
        // The lowest index wins if two layers share a name; a value that is not a string matches
        // none and ends in the error.
        for (int i = 0; i < 32; ++i)
            if (n.is_string() && s.layers[i] == n.get<std::string>()) return i;
        throw ContentError(file, where, "a layer name defined under \"layers\"");
    };
    if (auto it = j.find("ignoreCollisions"); it != j.end()) {
        if (!it->is_array())
            throw ContentError(file, "/ignoreCollisions", "an array of [layer, layer] pairs");
        for (size_t i = 0; i < it->size(); ++i) {
            auto& pair = (*it)[i];
            std::string where = "/ignoreCollisions/" + std::to_string(i);
            if (!pair.is_array() || pair.size() != 2)
                throw ContentError(file, where, "a [layer, layer] pair");
            int a = layerIndex(pair[0], where), b = layerIndex(pair[1], where);
            // The matrix must stay symmetric, so both sides are cleared: for layers 8 and 9, bit 9
            // of mask 8 and bit 8 of mask 9.
            s.collisionMask[a] &= ~(1u << b);
            s.collisionMask[b] &= ~(1u << a);
        }
    }
    Cur() = s;
}

int LayerMask::NameToLayer(std::string_view name) {
    const auto& s = ProjectSettings::Current();
    // Unnamed slots are skipped, so an empty name gives -1 and not the first free layer.
    for (int i = 0; i < 32; ++i)
        if (!s.layers[i].empty() && s.layers[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    // Gives the same empty string for a number out of range as for an unnamed layer.
    if (layer < 0 || layer > 31) return {};
    return ProjectSettings::Current().layers[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t v = 0;
    // Unknown names add no bit. With the default names, "Default" and "UI" give 1 | 32 = 33.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) v |= 1u << l;
    return LayerMask(v);
}

} // namespace es
