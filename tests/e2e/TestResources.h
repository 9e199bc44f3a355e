// A content folder for one test: a copy of the game's own resources and project settings, with a
// level catalogue of the test's own (levels from tests/e2e/levels, or the game's numbered ones).
// The folder is removed with the object.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

class TestResources {
public:
    // Builds it under the test's temporary folder; `numberNewMaps` is the catalogue's size.
    explicit TestResources(int numberNewMaps);
    ~TestResources();
    TestResources(const TestResources&) = delete;
    TestResources& operator=(const TestResources&) = delete;

    // NewMaps/Map<index> becomes tests/e2e/levels/<fixture>.prefab.json.
    void Level(int index, const std::string& fixture);
    // NewMaps/Map<index> becomes the game's own Map<index>.
    void GameLevel(int index);
    // The folder to pass as the resources root (--resources, TestWorld).
    std::string Root() const { return (_dir / "Resources").string(); }

private:
    std::filesystem::path _dir;
};

} // namespace e2e
