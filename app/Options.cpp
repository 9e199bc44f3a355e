/*
 * Turns the command line into an Options value, or into an exit code when the program should stop
 * at once. The argument library checks ranges and dependencies while parsing; afterwards Parse
 * checks what it cannot, resolves the feature switches and fills in default folders. The defaults
 * come from the environment and from the place of the executable.
 */
#include "app/Options.h"

#include "game/frame/FeatureSwitches.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace fs = std::filesystem;

namespace app {

std::string DefaultDataDir() {
    // A variable that is set but empty is passed over, here and for HOME. The temporary directory
    // is the last resort, when neither names a place.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return (fs::path(x) / "elemental-steps").string();
    if (const char* h = std::getenv("HOME"); h && *h)
        return (fs::path(h) / ".local" / "share" / "elemental-steps").string();
    return (fs::temp_directory_path() / "elemental-steps").string();
}

std::string DefaultResources(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    // For /usr/bin/game this gives /usr/share/elemental-steps/Resources. If that folder does not
    // exist, or the path could not be resolved, the folder fixed at build time is used.
    fs::path installed = exe.parent_path().parent_path() / "share" / "elemental-steps" / "Resources";
    if (!ec && fs::is_directory(installed)) return installed.string();
    return ES_SOURCE_RESOURCES;
}

namespace {
// A whole number from min to max, read exactly: "-1" is no unsigned number and 2^63 no int64.
template <class T> CLI::Validator WholeNumber(T min, T max) {
    std::string bounds = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, bounds](std::string& text) -> std::string {
            T v{};
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars stops at the first character it cannot use, so the end must be reached as
            // well: "12x" reads 12 and is refused. A value too large for the type sets ec.
            if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
                return "must be a whole number from " + bounds;
            // An empty string tells the library that the value is accepted.
            return "";
        },
        "INT in " + bounds);
}
std::string FeatureNames() {
    std::string names;
    for (const auto& f : Orvel::FEATURE_SWITCHES)
        names += std::string(names.empty() ? "" : ", ") + f.name + (f.fixed ? " (on)" : " (off)");
    return names;
}

// "AbEnd2=on" -> ("AbEnd2", true). False with `error` set for an unknown name or a bad value.
bool ParseFeature(const std::string& text, std::pair<std::string, bool>& out, std::string& error) {
    size_t eq = text.find('=');
    // Without an equals sign the whole text is the name and the value stays empty, so a known name
    // alone is refused by the on/off test below, and an unknown one by the lookup first.
    std::string name = text.substr(0, eq);
    Orvel::FeatureSwitch s;
    if (!Orvel::FindFeatureSwitch(name, s)) {
        error = "no feature switch is called '" + name + "'; the switches are " + FeatureNames();
        return false;
    }
    std::string value = eq == std::string::npos ? std::string() : text.substr(eq + 1);
    if (value != "on" && value != "off") {
        error = "'" + text + "' must be NAME=on or NAME=off";
        return false;
    }
    out = {name, value == "on"};
    return true;
}
} // namespace

// No value means carry on with the filled options; a number is the code to exit with.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    CLI::App cli{"Elemental Steps: jump from step to step and fight with fire, water, rock and thunder."};
    cli.add_flag("--headless", o.headless, "No window and no sound device");
    // Kept apart from the optional in Options. The check refuses negative numbers, so -1 can only
    // mean that the option was not given.
    int64_t frames = -1;
    cli.add_option("--frames", frames, "Stop after N frames")
        ->check(WholeNumber<int64_t>(0, std::numeric_limits<int64_t>::max()));
    cli.add_option("--seed", o.seed, "Seed of the random generator (0: from the clock)")
        ->check(WholeNumber<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
    cli.add_option("--data-dir", o.dataDir, "Where saved data and logs go");
    cli.add_option("--resources", o.resources, "The content folder (Src/Resources)");
    cli.add_flag("--fresh", o.fresh, "Start from an empty save (the old one is kept as prefs.db.old)");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    CLI::Option* autoplay = cli.add_flag("--autoplay", o.autoplay, "Let the bot play");
    cli.add_option("--levels", o.levels, "Levels the bot plays (with --autoplay)")
        ->check(WholeNumber<int>(1, std::numeric_limits<int>::max()))
        ->needs(autoplay);
    cli.add_option("--level", o.level, "Start at level N (sets the saved level before the home screen)")
        ->check(WholeNumber<int>(1, std::numeric_limits<int>::max()));
    cli.add_flag("--hash", o.hash, "Print a hash of the scene, the saved data and the sounds played at exit");
    cli.add_flag("--offline", o.offline,
                 "Report no network (else: online headless, the system's in a window)");
    cli.add_flag("--fixed-delta", o.fixedDelta,
                 "Advance the game 1/60 s each frame, however long the frame took (as headless runs do)");
    CLI::Option* stats = cli.add_flag(
        "--stats", o.stats,
        "Print frame statistics at exit: times, draw calls, allocations per steady frame, peak memory");
    cli.add_flag("--alloc-trace", o.allocTrace,
                 "With --stats: print to stderr the call stacks of the allocations made in steady frames")
        ->needs(stats);
    cli.add_option(
           "--quality", o.quality,
           "Quality preset: low, medium or high (default: the game picks one from the device's memory)")
        ->check(CLI::IsMember({"low", "medium", "high"}, CLI::ignore_case));
    cli.add_flag("--debug", o.debug, "Show the debug displays: frame-rate averages and a quality button");
    std::vector<std::string> features;
    // Each --feature takes exactly one value. Left to itself, an option that fills a vector would
    // also swallow the arguments that follow it.
    cli.add_option("--feature", features,
                   "Override a feature switch of the game for this run, NAME=on or NAME=off (may be "
                   "repeated). Switches and their fixed values: " +
                       FeatureNames())
        ->type_name("NAME=on|off")
        ->allow_extra_args(false);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Requests for help arrive as this exception too; exit prints the fitting text and returns
        // 0 for them, and a nonzero code for real errors.
        return cli.exit(e);
    }
    if (frames == 0 && !o.screenshot.empty()) {
        // No frame would be drawn: the picture would be black.
        std::fprintf(stderr, "elemental-steps: --screenshot needs at least one frame (--frames 1 or more)\n");
        return 2;
    }
    // The first bad switch ends the run with code 2. Good ones are appended in the order given,
    // repeated names included.
    for (const std::string& f : features) {
        std::pair<std::string, bool> feature;
        std::string error;
        if (!ParseFeature(f, feature, error)) {
            std::fprintf(stderr, "elemental-steps: --feature: %s\n", error.c_str());
            return 2;
        }
        o.features.push_back(feature);
    }
    if (frames >= 0) o.frames = frames;
    // An empty folder name given on the command line is treated like a missing one, so the default
    // applies to both.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    if (o.resources.empty()) o.resources = DefaultResources(argv[0]);
    return std::nullopt;
}

} // namespace app
