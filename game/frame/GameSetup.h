// What the app hands the game before it loads the main scene.
//
//   Orvel::GameSetup({.dataDirectory = dataDir, .screenWidth = app.PixelWidth(),
//                     .screenHeight = app.PixelHeight(), .keyboard = &app.Keyboard()});
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace es {
class ScreenKeyboard;
}

namespace Orvel {

struct GameOptions {
    // Folder for the game's own files beside prefs.db (the analytics log); empty: nothing is written.
    std::string dataDirectory;
    int screenWidth = 1248; // pixels
    int screenHeight = 2688;
    es::ScreenKeyboard* keyboard = nullptr; // the App's keyboard; null headless
    int startLevel = 0;                     // >= 1: the saved level is set to it before the scene loads
    // Feature switches overridden for this run, by name ("AbEnd2", true); the others keep their
    // fixed values.
    std::vector<std::pair<std::string, bool>> features;
    bool debug = false; // the debug displays (frame rates, the quality button) are shown
};

// Stores the options (Screen, the feature switches and CurrentGameOptions), saves the start level when one is
// given (the saved data must be open) and empties the class-wide slots, so a world loaded afterwards wires
// itself from scratch.
void GameSetup(const GameOptions& options);
const GameOptions& CurrentGameOptions();

} // namespace Orvel
