// Quality settings: the graphics quality (the engine's low, medium or high preset) is chosen once,
// when ManagerQualitySetting is created, from the device's system memory plus graphics memory
// (megabytes, as the engine reports them; a driver that reports no graphics memory counts 0):
// more than 10501 MB gives High, more than 5001 Medium, anything else Low. A shader level of 45 or
// more also marks the device as good enough for the richer shaders (CheckShader). The choice is
// not revised from the frame rate.
//
// With Debug (set in the scene, or the program's --debug) the label `text` shows the frame-rate
// averages and the engine's quality index after every frame, and ChangeQualityButton cycles Low,
// Medium, High by hand. Without it the label and buttons stay hidden and unwired.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace es::ui {
class Button;
class Text;
} // namespace es::ui

namespace Orvel {

class ManagerQualitySetting : public OvBehaviour {
public:
    enum class Quality : int32_t { none = 0, Low = 1, Medium = 2, High = 3 };

    static inline es::Ref<ManagerQualitySetting> instance; // the first one created
    // Half the memory (MB, rounded down) must exceed these for Medium and High.
    static constexpr int minMediumValue = 2500;
    static constexpr int minHighValue = 5250;
    static constexpr int GOOD_SHADER_LEVEL = 45;
    static inline bool goodShaderLvl = false; // set once a device reached GOOD_SHADER_LEVEL; never cleared

    bool Debug = false;
    es::Ref<es::ui::Text> text;
    es::Ref<es::ui::Button> ChangeQualityButton;
    es::Ref<es::ui::Button> ResetFpsButton;

    Quality currentQuality() const { return _currentQuality; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Detects the quality from the device again and applies it.
    void InitSetting();
    static bool CheckShader() { return goodShaderLvl; }

    // The quality for `memoryMB` of system plus graphics memory.
    static Quality QualityFor(int memoryMB);
    // The engine's preset index of a quality (Low 0, Medium 1, High 2); -1 for none.
    static int EngineLevel(Quality q);
    // Whether the debug display is on: the scene's Debug or the program's --debug.
    bool DebugOn() const;
    // The debug label's text.
    static std::string DebugText(int fps, int fpsAds, int fpsGame, int qualityLevel);

    static void Reflect(es::Reflector<ManagerQualitySetting>& r);

private:
    void Detect();
    void Apply() const;
    void CycleQuality();

    Quality _currentQuality = Quality::none;
};

} // namespace Orvel
