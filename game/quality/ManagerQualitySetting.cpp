/*
 * Turns the device's memory into a quality level and hands it to the engine. Detect stores the
 * level in _currentQuality and Apply translates that field into an engine index, so Detect has to
 * run first, as it does in both Awake and InitSetting. CycleQuality changes the same field by
 * hand, and a later InitSetting overwrites that choice. The debug state is read in Awake for
 * visibility, in Start for the listeners and again on each LateUpdate for the label.
 */
#include "game/quality/ManagerQualitySetting.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Quality.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/GameSetup.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OvManager.h"

#include <algorithm>

namespace Orvel {

void ManagerQualitySetting::Reflect(es::Reflector<ManagerQualitySetting>& r) {
    r.Field("Debug", &ManagerQualitySetting::Debug);
    r.Field("text", &ManagerQualitySetting::text);
    r.Field("ChangeQualityButton", &ManagerQualitySetting::ChangeQualityButton);
    r.Field("ResetFpsButton", &ManagerQualitySetting::ResetFpsButton);
}

// Halving drops the remainder and the comparisons are strict. 10501 MB halves to 5250, which is
// not above 5250, so it gives Medium, while 10502 halves to 5251 and gives High. In the same way
// 5001 gives Low and 5002 gives Medium.
ManagerQualitySetting::Quality ManagerQualitySetting::QualityFor(int memoryMB) {
    const int half = memoryMB / 2;
    if (half > minHighValue) return Quality::High;
    if (half > minMediumValue) return Quality::Medium;
    return Quality::Low;
}

int ManagerQualitySetting::EngineLevel(Quality q) {
    switch (q) {
    case Quality::Low:
        return 0;
    case Quality::Medium:
        return 1;
    case Quality::High:
        return 2;
    // The negative index tells Apply to leave the engine's level untouched.
    default:
        return -1;
    }
}

std::string ManagerQualitySetting::DebugText(int fps, int fpsAds, int fpsGame, int qualityLevel) {
    return "FPSGlobal : " + std::to_string(fps) + "\nFPSinAds : " + std::to_string(fpsAds) +
           "\nFPSinGame : " + std::to_string(fpsGame) + "\nQuality : " + std::to_string(qualityLevel);
}

bool ManagerQualitySetting::DebugOn() const {
    return Debug || CurrentGameOptions().debug;
}

void ManagerQualitySetting::Awake() {
    // A second component leaves instance alone but still detects and applies a quality.
    if (!instance) instance = this;
    OvBehaviour::Awake();
    Detect();
    Apply();
    const bool debug = DebugOn();
    if (text) text->gameObject()->SetActive(debug);
    if (ChangeQualityButton) ChangeQualityButton->gameObject()->SetActive(debug);
    if (ResetFpsButton) ResetFpsButton->gameObject()->SetActive(debug);
}

void ManagerQualitySetting::Start() {
    if (!DebugOn()) return;
    if (ChangeQualityButton) ChangeQualityButton->onClick.AddListener(this, [this] { CycleQuality(); });
    if (ResetFpsButton) ResetFpsButton->onClick.AddListener(this, [] {});
}

void ManagerQualitySetting::LateUpdate() {
    if (!DebugOn() || !text) return;
    const Ambit::AnalyticsManager* a = OVMANAGER ? OVMANAGER->analyticsManager.Get() : nullptr;
    // Missing analytics shows as zeros. The quality number is asked from the engine, so it is the
    // level in force and not merely the one stored here.
    text->text = DebugText(a ? a->GetFps() : 0, a ? a->GetFpsAds() : 0, a ? a->GetFpsNoAds() : 0,
                           int(es::Quality::CurrentLevel()));
}

void ManagerQualitySetting::InitSetting() {
    Detect();
    Apply();
}

void ManagerQualitySetting::Detect() {
    const es::DeviceInfo& device = es::Device::Current();
    // A driver that says nothing about its memory reports -1: it counts as none.
    const int memory = device.systemMemoryMB + std::max(0, device.graphicsMemoryMB);
    // With 4096 MB of system memory and -1 reported for graphics the sum stays 4096, whose half,
    // 2048, gives Low.
    _currentQuality = QualityFor(memory);
    if (device.shaderLevel >= GOOD_SHADER_LEVEL) goodShaderLvl = true;
}

void ManagerQualitySetting::Apply() const {
    const int level = EngineLevel(_currentQuality);
    if (level >= 0) es::Quality::SetLevel(es::QualityLevel(level));
}

void ManagerQualitySetting::CycleQuality() {
    switch (_currentQuality) {
    case Quality::Low:
        _currentQuality = Quality::Medium;
        break;
    case Quality::Medium:
        _currentQuality = Quality::High;
        break;
    default: // High, and none
        _currentQuality = Quality::Low;
        break;
    }
    Apply();
}

} // namespace Orvel
