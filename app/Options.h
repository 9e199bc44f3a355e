// The game program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;         // no window, no sound device
    std::optional<int64_t> frames; // stop after this many frames
    uint64_t seed = 0;             // 0: seeded from the clock
    std::string dataDir;           // saved data and logs
    std::string resources;         // the content folder
    bool fresh = false;            // start from an empty save (the old one is kept beside it)
    std::string screenshot;        // write the last frame as a PNG
    bool autoplay = false;         // the bot plays
    int levels = 1;                // levels the bot plays
    int level = 0;                 // >= 1: the saved level is set to it before the first home screen
    bool hash = false;             // print the whole game's hash when the run ends
    bool offline = false;          // report no network (headless runs otherwise report one)
    bool fixedDelta = false;       // each frame advances the game 1/60 s, however long it took
    bool stats = false;            // print frame statistics when the run ends
    bool allocTrace = false;       // with stats: where steady frames' allocations come from
    std::string quality;           // "low", "medium" or "high"; empty: the game picks one from the device
    bool debug = false;            // the debug displays (frame rates, the quality button)
    // Feature switches of the game overridden for this run, by name, in the order given.
    std::vector<std::pair<std::string, bool>> features;
};

// Parses argv; returns an exit code when the program should stop at once (help, bad options).
std::optional<int> Parse(int argc, char** argv, Options& out);
std::string DefaultDataDir();
std::string DefaultResources(const char* argv0);

} // namespace app
