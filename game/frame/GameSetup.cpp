/*
 * Applies the options of a run: keeps a copy for later readers and passes the values on to the
 * screen, the feature switches and the saved level.
 */
#include "game/frame/GameSetup.h"

#include "game/frame/DataManager.h"
#include "game/frame/FeatureSwitches.h"
#include "game/frame/OvBehaviour.h"
#include "game/frame/Screen.h"

namespace Orvel {
namespace {
GameOptions& Options() {
    static GameOptions options;
    return options;
}
} // namespace

void GameSetup(const GameOptions& options) {
    Options() = options;
    Screen::width = options.screenWidth;
    Screen::height = options.screenHeight;
    Screen::keyboard = options.keyboard;
    SetFeatureOverrides(options.features);
    OvBehaviour::ResetSlots();
    // Overwrites the saved level; a value below 1 leaves the save alone.
    if (options.startLevel >= 1) DataManager::SaveLevel(options.startLevel);
}

const GameOptions& CurrentGameOptions() {
    return Options();
}

} // namespace Orvel
