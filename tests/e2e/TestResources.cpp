/*
 * Builds a throwaway content folder on disk for a single test and deletes it afterwards. The
 * constructor makes a unique temporary directory, copies the source resources into it without
 * their levels, and rewrites the main scene for the requested catalogue size. NewMaps starts out
 * empty, so a test then adds its levels by index, from fixtures or from the source levels, before
 * anything loads them.
 */
#include "tests/e2e/TestResources.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace e2e {
namespace {
const fs::path SOURCE_RESOURCES = ES_RESOURCES_DIR;
const fs::path FIXTURE_LEVELS = fs::path(ES_SOURCE_DIR) / "tests" / "e2e" / "levels";
} // namespace

TestResources::TestResources(int numberNewMaps) {
    std::string pattern = (fs::path(::testing::TempDir()) / "es-resources-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so after success the pattern holds the real path.
    // _dir is still empty on failure, which leaves the destructor nothing to delete.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make " << pattern;
        return;
    }
    _dir = pattern;
    fs::path root = _dir / "Resources";
    fs::create_directories(root / "NewMaps");
    fs::create_directories(root / "Scenes");
    // Copies, not links: the resources root refuses files that resolve outside it.
    fs::copy_file(SOURCE_RESOURCES.parent_path() / "ProjectSettings.json", _dir / "ProjectSettings.json");
    for (const auto& entry : fs::directory_iterator(SOURCE_RESOURCES)) {
        std::string name = entry.path().filename().string();
        if (name != "NewMaps" && name != "Scenes")
            fs::copy(entry.path(), root / name, fs::copy_options::recursive);
    }
    for (const auto& entry : fs::directory_iterator(SOURCE_RESOURCES / "Scenes")) {
        if (entry.path().filename() != "Main.scene.json")
            fs::copy_file(entry.path(), root / "Scenes" / entry.path().filename());
    }
    // The main scene with this catalogue's size.
    std::ifstream in(SOURCE_RESOURCES / "Scenes" / "Main.scene.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const std::string key = "\"numberNewMaps\": ";
    size_t at = scene.find(key);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the main scene sets no numberNewMaps";
        return;
    }
    // Only the run of digits after the key is swapped: with 3 asked for, "numberNewMaps": 120,
    // becomes "numberNewMaps": 3, and the rest of the scene stays as it was.
    size_t end = scene.find_first_not_of("0123456789", at + key.size());
    scene.replace(at + key.size(), end - at - key.size(), std::to_string(numberNewMaps));
    std::ofstream(root / "Scenes" / "Main.scene.json") << scene;
}

TestResources::~TestResources() {
    // The error_code overload reports a failed removal through ec, where the other one would throw
    // out of a destructor.
    std::error_code ec;
    if (!_dir.empty()) fs::remove_all(_dir, ec);
}

void TestResources::Level(int index, const std::string& fixture) {
    // copy_file without options throws if the target exists, so an index can be filled only once,
    // by either method.
    fs::copy_file(FIXTURE_LEVELS / (fixture + ".prefab.json"),
                  _dir / "Resources" / "NewMaps" / ("Map" + std::to_string(index) + ".prefab.json"));
}

void TestResources::GameLevel(int index) {
    std::string file = "Map" + std::to_string(index) + ".prefab.json";
    fs::copy_file(SOURCE_RESOURCES / "NewMaps" / file, _dir / "Resources" / "NewMaps" / file);
}

} // namespace e2e
