/*
 * Keeps one process-wide, editable table of presets, indexed by level, plus the level in use.
 * Project JSON flows from OverrideFromProject, which splits it by level, to OverridePreset, which
 * checks each key and writes it straight into the table. Current looks the preset up by level on
 * each call, so overrides and SetLevel can come in either order. References handed out point into
 * the table and show later overrides too.
 */
#include "engine/platform/Quality.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace es {

namespace {
// The rows must stay in the order of QualityLevel, since a level is cast to an index here and
// ParseLevel casts an index back. The function-local static is built on first call, so it is ready
// even during another file's static initialization.
std::array<QualityPreset, 3>& Table() {
    static std::array<QualityPreset, 3> table = {{
        {.name = "low",
         .shadows = false,
         .shadowMapSize = 512,
         .msaaSamples = 0,
         .resolutionScale = 0.75f,
         .softShadows = false},
        {.name = "medium",
         .shadows = true,
         .shadowMapSize = 1024,
         .msaaSamples = 2,
         .resolutionScale = 1.0f,
         .softShadows = false},
        {.name = "high",
         .shadows = true,
         .shadowMapSize = 2048,
         .msaaSamples = 4,
         .resolutionScale = 1.0f,
         .softShadows = true},
    }};
    return table;
}
QualityLevel g_current = QualityLevel::Medium;

// Largest power of two not above `v`: 1000 doubles up to 512 and stops because 1024 is too big.
// Anything below 1 gives 1. The caller clamps to 4096 first, which keeps `p * 2` from overflowing.
int FloorPowerOfTwo(int v) {
    int p = 1;
    while (p * 2 <= v)
        p *= 2;
    return p;
}
} // namespace

const QualityPreset& Quality::Preset(QualityLevel level) {
    return Table()[size_t(level)];
}

// Keys are applied one by one, so a bad value costs only its own key and the result is still true.
// False means nothing was changed.
bool Quality::OverridePreset(QualityLevel level, std::string_view json, std::string_view where) {
    // With exceptions turned off, malformed text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(std::string(where) + ": quality preset is not a JSON object");
        return false;
    }
    QualityPreset& p = Table()[size_t(level)];
    auto warn = [&](const char* key, const std::string& what) {
        Log::Warning(std::string(where) + ": quality " + p.name + "." + key + " " + what);
    };
    // An on/off key: a value of another type is warned about and leaves the switch as it was.
    auto readSwitch = [&](const char* key, bool& value) {
        if (auto it = j.find(key); it == j.end())
            return;
        else if (it->is_boolean())
            value = it->get<bool>();
        else
            warn(key, "should be true or false");
    };
    readSwitch("shadows", p.shadows);
    if (auto it = j.find("shadowMapSize"); it != j.end()) {
        if (!it->is_number()) {
            warn("shadowMapSize", "should be a number");
        } else {
            int v = it->get<int>();
            // Clamping comes before rounding: 100 becomes 256, 1000 becomes 512 and 5000 becomes
            // 4096, each with a warning.
            int c = FloorPowerOfTwo(std::clamp(v, 256, 4096));
            if (c != v)
                warn("shadowMapSize",
                     std::to_string(v) + " is not a power of two in 256..4096; using " + std::to_string(c));
            p.shadowMapSize = c;
        }
    }
    if (auto it = j.find("msaaSamples"); it != j.end()) {
        if (!it->is_number()) {
            warn("msaaSamples", "should be a number");
        } else {
            int v = it->get<int>();
            // Rounds down to a supported count: 8 gives 4, 3 gives 2, and 1 or a negative number
            // gives 0.
            int c = v >= 4 ? 4 : v >= 2 ? 2 : 0;
            if (c != v)
                warn("msaaSamples", std::to_string(v) + " is not 0, 2 or 4; using " + std::to_string(c));
            p.msaaSamples = c;
        }
    }
    readSwitch("postAntialias", p.postAntialias);
    readSwitch("softShadows", p.softShadows);
    readSwitch("blobShadows", p.blobShadows);
    readSwitch("vertexLighting", p.vertexLighting);
    if (auto it = j.find("shadowlessLayers"); it != j.end()) {
        // An empty array passes this test, so [] clears the list. A valid list replaces the old
        // one whole, while one non-string element rejects it all.
        bool names = it->is_array() &&
                     std::all_of(it->begin(), it->end(), [](const auto& e) { return e.is_string(); });
        if (names)
            p.shadowlessLayers = it->get<std::vector<std::string>>();
        else
            warn("shadowlessLayers", "should be a list of layer names");
    }
    if (auto it = j.find("resolutionScale"); it != j.end()) {
        if (!it->is_number()) {
            warn("resolutionScale", "should be a number");
        } else {
            float v = it->get<float>();
            float c = std::clamp(v, 0.5f, 1.0f);
            if (c != v) warn("resolutionScale", "is outside 0.5..1; clamped");
            p.resolutionScale = c;
        }
    }
    return true;
}

void Quality::OverrideFromProject(std::string_view projectJson, std::string_view file) {
    nlohmann::json j = nlohmann::json::parse(projectJson, nullptr, false);
    if (j.is_discarded() || !j.contains("quality") || !j["quality"].is_object()) return;
    const std::string where(file);
    // A failed level is logged by OverridePreset and the loop goes on. Keys differing only in
    // case, such as "LOW" and "low", reach the same preset in turn, so the later one wins where
    // both set a value.
    for (auto it = j["quality"].begin(); it != j["quality"].end(); ++it) {
        QualityLevel level;
        if (!ParseLevel(it.key(), level)) {
            Log::Warning(where + ": /quality/" + it.key() + " is not a quality level (low, medium, high)");
            continue;
        }
        OverridePreset(level, it->dump(), where + ": /quality/" + it.key());
    }
}

// Leaves `out` untouched when no name matches.
bool Quality::ParseLevel(std::string_view name, QualityLevel& out) {
    std::string n(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (int i = 0; i < 3; ++i) {
        if (Table()[size_t(i)].name == n) {
            out = QualityLevel(i);
            return true;
        }
    }
    return false;
}

const char* Quality::LevelName(QualityLevel level) {
    switch (level) {
    case QualityLevel::Low:
        return "low";
    case QualityLevel::Medium:
        return "medium";
    case QualityLevel::High:
        return "high";
    }
    // Reached only by a value cast from outside the enum.
    return "medium";
}

QualityLevel Quality::CurrentLevel() {
    return g_current;
}
const QualityPreset& Quality::Current() {
    return Preset(g_current);
}
void Quality::SetLevel(QualityLevel level) {
    g_current = level;
}

} // namespace es
