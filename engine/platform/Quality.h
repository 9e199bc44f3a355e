// Quality presets: how much the renderer draws. The three presets are data (this table, which the
// project settings may override); the game picks one from the device's figures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace es {

enum class QualityLevel { Low, Medium, High };

struct QualityPreset {
    std::string name;
    bool shadows = true;
    int shadowMapSize = 1024; // texels per side; a power of two, 256..4096
    int msaaSamples = 0;      // 0, 2 or 4
    // Without MSAA (none asked or none granted by the driver): smooths the 3D picture's edges with
    // one full-screen filter pass after it is drawn, before the 2D layer. Far cheaper than samples
    // where every sample is shaded (software and weak GPUs), a little softer on fine detail.
    bool postAntialias = false;
    float resolutionScale = 1.0f; // 3D pass size over the screen's, 0.5..1
    bool softShadows = true;      // four filtered shadow taps per pixel; one when false
    // Without the shadow map: a soft dark disc on the ground under each figure instead.
    bool blobShadows = false;
    // Lit meshes are lit at their corners, not per pixel: the same on flat faces, blended over
    // curved ones. With the shadow map each pixel still takes its shadow tap.
    bool vertexLighting = false;
    // Layers (by name) whose renderers cast no shadow whatever their own switch says: the ground and
    // the decor, which the moving figures' shadows fall on.
    std::vector<std::string> shadowlessLayers;
};

namespace Quality {
// The built-in presets: low (no shadows, 0.75 scale), medium (1024 shadows, 2x MSAA), high (2048, 4x).
const QualityPreset& Preset(QualityLevel level);
// Replaces a preset from project settings' JSON, e.g.
//   {"shadows": true, "shadowMapSize": 1024, "msaaSamples": 2, "postAntialias": false,
//    "resolutionScale": 1, "softShadows": false, "shadowlessLayers": ["Decors"]}
// Missing keys keep their values; bad values are reported with `where` and clamped. False on bad JSON.
bool OverridePreset(QualityLevel level, std::string_view json, std::string_view where);
// Replaces the presets the project settings' JSON (all of it) retunes under "quality", each key a
// level's name; `file` names the settings in warnings.
void OverrideFromProject(std::string_view projectJson, std::string_view file);
// "low", "medium", "high" (any case); false for anything else.
bool ParseLevel(std::string_view name, QualityLevel& out);
const char* LevelName(QualityLevel level);

// The preset in use, Medium by default.
QualityLevel CurrentLevel();
const QualityPreset& Current();
void SetLevel(QualityLevel level);
} // namespace Quality

} // namespace es
