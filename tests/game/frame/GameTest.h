// Fixture for the game's tests: a headless world over a fresh resources folder (a copy of the real sounds
// and services configuration, plus generated level templates "NewMaps/Map<i>" whose root holds a
// Map, a child named "Level<i>" and a one-step step system), a silent audio engine, and the shared
// game-test state (empty class-wide slots, an empty in-memory save, time at normal speed).
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PrefsStore.h"
#include "engine/testing/TestWorld.h"
#include "game/GameRegistration.h"
#include "game/frame/GameSetup.h"
#include "game/frame/OvBehaviour.h"
#include "tests/game/common/GameTestState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Orvel::test {

// Derived fixtures that override SetUp must call GameTest::SetUp first, because tw is null and
// both paths are empty until it has run. C++ destroys members in reverse order of declaration, so
// a new member that the world uses belongs above tw.
class GameTest : public ::testing::Test {
protected:
    // Number of level templates written to NewMaps/.
    virtual int TemplateCount() const { return 10; }

    // The order matters: the files are written first, then GameSetup names the data folder, and
    // only then is the world built over the finished resources folder. No scene is loaded here; a
    // test calls LoadScene or creates its own objects.
    void SetUp() override {
        // mkdtemp creates the folder and overwrites the six X's in place, so it needs a writable,
        // null-terminated buffer. After the call, pattern holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        resources = dir / "Resources";
        // create_directories also makes the parent, so this line creates Resources itself, which
        // the copies below need as their target.
        std::filesystem::create_directories(resources / "NewMaps");
        std::filesystem::create_directories(dir / "data");
        std::filesystem::path real = ES_RESOURCES_DIR;
        std::filesystem::copy(real / "Sounds", resources / "Sounds",
                              std::filesystem::copy_options::recursive);
        // The project settings sit beside the resources folder, not inside it, so the copy goes to
        // dir and keeps the same relation to Resources.
        std::filesystem::copy_file(real.parent_path() / "ProjectSettings.json", dir / "ProjectSettings.json");
        std::filesystem::create_directories(resources / "Configs");
        // copy_file does not create missing folders, hence the Configs folder made just before. It
        // also throws if the target exists, which a fresh temporary folder rules out.
        std::filesystem::copy_file(real / "Configs" / "OvConfig.json",
                                   resources / "Configs" / "OvConfig.json");
        // SetUp runs after the object is fully constructed, so an override of TemplateCount in a
        // derived fixture takes effect here. The default of 10 writes Map0 to Map9.
        for (int i = 0; i < TemplateCount(); ++i)
            WriteMapTemplate(i);
        // SceneJson's ResourcesManager names this template as "Characters/Hero", without the
        // .prefab.json ending. It has to be on disk before LoadScene resolves that reference.
        WriteFile(
            "Characters/Hero.prefab.json",
            R"({"name": "Hero", "tag": "Player", "components": [{"type": "PlayerCharacter", "hps": 1}]})");

        // The data folder lies under dir next to Resources, so the remove_all in TearDown covers
        // it too.
        GameSetup({.dataDirectory = (dir / "data").string()});
        tw = std::make_unique<es::TestWorld>(resources.string());
        RegisterGameTypes();
    }

    // Teardown goes in reverse: the world, the cached templates, the settings, and the folder
    // last, once nothing built from its files is left in the world or the cache.
    void TearDown() override {
        tw.reset();
        es::Resources::ClearCache(); // cached templates must not outlive the object table at exit
        GameSetup({});               // the slots and saved data are restored by `state`, after the fixture
        // With an error_code, remove_all reports a file system error through ec instead of
        // throwing, so a failed cleanup does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The path is relative to the resources folder and keeps its full file ending. An existing
    // file is replaced, since ofstream truncates by default. The stream is a temporary, so it is
    // flushed and closed at the end of the statement and the next line can already load the file.
    void WriteFile(const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::create_directories((resources / relative).parent_path());
        std::ofstream(resources / relative) << text;
    }
    // For i = 7 the root is "Map7" and its first child "Level7". Tests depend on both: they cut
    // the index out of the root's name and read the level from child 0, so Level must stay the
    // first child.
    void WriteMapTemplate(int i) {
        WriteFile("NewMaps/Map" + std::to_string(i) + ".prefab.json",
                  R"({"name": "Map)" + std::to_string(i) + R"(", "components": [{"type": "Map"}],
                      "children": [{"name": "Level)" +
                      std::to_string(i) + R"("},
                        {"name": "Steps", "components": [{"type": "StepSystem"}], "children": [
                          {"name": "Step0", "components": [{"type": "Step"}], "children": [{"name": "Landing"}]}]}]})");
    }

    // The main scene's layout with placeholders; `extraRoots` are appended as JSON nodes.
    static std::string SceneJson(int numberNewMaps = 10, int ignoreFirstMapRandom = 3,
                                 const std::string& extraRoots = "") {
        // References are written as paths of object names from a root, so renaming or moving an
        // object means changing each "ref" that passes through it. Offer points at itself four
        // times because its Button, Text and Image all sit on that one object. extraRoots must
        // come without a leading comma: one is added only when the text is not empty, which keeps
        // the JSON valid either way.
        return R"({"roots": [
            {"name": "OvManager", "components": [{"type": "OvManager"}]},
            {"name": "SingletonHandler", "components": [{"type": "SingletonHandler"}]},
            {"name": "Game", "components": [{"type": "Game",
                "menuHome": {"ref": "Game/Canvas/MenuHome"}, "menuGame": {"ref": "Game/Canvas/MenuGame"},
                "menuLose": {"ref": "Game/Canvas/MenuLose"}, "menuWin": {"ref": "Game/Canvas/MenuWin"},
                "menuUpgrade": {"ref": "Game/Canvas/MenuUpgrade"}, "menuUpgradeBis": {"ref": "Game/Canvas/MenuUpgrade"},
                "trash": {"ref": "Game/Trash"}, "fxManager": {"ref": "Game/FxManager"}}],
             "children": [
                {"name": "Trash"},
                {"name": "FxManager", "components": [{"type": "FxManager"}]},
                {"name": "Canvas", "children": [
                    {"name": "MenuHome", "active": false,
                     "components": [{"type": "MenuHome", "bonusMenu": {"ref": "Game/Canvas/MenuHome/BonusMenu"}}],
                     "children": [{"name": "BonusMenu", "components": [{"type": "BonusMenu",
                         "bNoThanks": {"ref": "Game/Canvas/MenuHome/BonusMenu/NoThanks"},
                         "_content": {"ref": "Game/Canvas/MenuHome/BonusMenu/Content"},
                         "_pfBonusButton": {"ref": "Game/Canvas/MenuHome/BonusMenu/Offer"}}],
                       "children": [
                         {"name": "NoThanks", "components": [{"type": "Button"}]}, {"name": "Content"},
                         {"name": "Offer", "components": [{"type": "BonusButton",
                           "bActivate": {"ref": "Game/Canvas/MenuHome/BonusMenu/Offer"},
                           "tName": {"ref": "Game/Canvas/MenuHome/BonusMenu/Offer"},
                           "iIcon": {"ref": "Game/Canvas/MenuHome/BonusMenu/Offer"},
                           "tActivate": {"ref": "Game/Canvas/MenuHome/BonusMenu/Offer"}},
                           {"type": "Button"}, {"type": "Text"}, {"type": "Image"}]}]}]},
                    {"name": "MenuGame", "components": [{"type": "MenuGame"}]},
                    {"name": "MenuLose", "components": [{"type": "MenuLose"}]},
                    {"name": "MenuWin", "components": [{"type": "MenuWin", "MenuUnlock": {"ref": "Game/Canvas/MenuWin/Unlock"}}],
                     "children": [{"name": "Unlock"}]},
                    {"name": "MenuUpgrade", "active": false, "components": [{"type": "MenuUpgrade"}]}]}]},
            {"name": "DataManager", "components": [{"type": "DataManager"}]},
            {"name": "ResourcesManager", "components": [{"type": "ResourcesManager",
                "pfPlayerCharacter": {"asset": "Characters/Hero"},
                "numberNewMaps": )" +
               std::to_string(numberNewMaps) + R"(, "ignoreFirstMapRandom": )" +
               std::to_string(ignoreFirstMapRandom) + R"(}]},
            {"name": "Player", "components": [{"type": "Player"}]},
            {"name": "BonusModule", "components": [{"type": "BonusModule"}]},
            {"name": "Cam", "components": [{"type": "Cam", "ovCamera": {"ref": "Cam/Camera"}}], "children": [
                {"name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
                {"name": "VCam", "components": [{"type": "VirtualCamera"}, {"type": "NoisePerlin", "amplitudeGain": 0}]}]})" +
               (extraRoots.empty() ? "" : ", " + extraRoots) + "]}";
    }

    // The default scene declares 10 maps, matching the default TemplateCount. A fixture that
    // writes fewer templates should pass a SceneJson with its own number.
    void LoadScene(const std::string& json = SceneJson()) { tw->LoadSceneJson(json); }
    // Splits the path at the first slash: "Game/Canvas/MenuHome" picks the root "Game" and looks
    // up "Canvas/MenuHome" below it. The first root with a matching name decides; if the rest is
    // not found under it, the result is null and a later root of the same name is not tried.
    es::GameObject* Find(const std::string& path) const {
        for (auto& r : tw->world.Roots()) {
            auto slash = path.find('/');
            if (r->name != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return r.get();
            es::Transform* t = r->transform()->Find(path.substr(slash + 1));
            return t ? t->gameObject() : nullptr;
        }
        return nullptr;
    }
    // Counts the entries of the engine's record whose clip name is exactly equal; a clip that was
    // never recorded gives 0.
    int Plays(const std::string& clip) const {
        int n = 0;
        for (auto& r : audio.Record())
            n += r.clip == clip ? 1 : 0;
        return n;
    }

    // Both are set in SetUp; resources is dir / "Resources".
    std::filesystem::path dir, resources;
    GameTestState state; // before the world: made first, restored after it is gone
    // Declared before tw, so it exists before the world is built and is destroyed after it.
    es::AudioEngine audio{{.headless = true}};
    // Held by pointer because the world can only be built once the files exist, and must be gone
    // before TearDown clears the cache and deletes the folder.
    std::unique_ptr<es::TestWorld> tw;
};

} // namespace Orvel::test
