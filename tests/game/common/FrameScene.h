// The frame most game tests run in: the services root, saved data, a Game (disabled, so it builds no
// level) with its screens, the in-game joystick, the trash and the effects manager, the player with its
// tutorial overlay and a level Map. `extraRoots` are more root nodes, as JSON.
#pragma once

#include <string>

namespace Orvel::test {

inline std::string FrameSceneJson(const std::string& extraRoots = "") {
    std::string json = R"({"roots": [
  {"name": "Services", "components": [{"type": "OvManager"}]},
  {"name": "Data", "components": [{"type": "DataManager"}]},
  {"name": "Game", "components": [{"type": "Game", "enabled": false,
      "menuHome": {"ref": "Game/Home"}, "menuGame": {"ref": "Game/InGame"}, "menuLose": {"ref": "Game/Lose"},
      "menuWin": {"ref": "Game/Win"}, "trash": {"ref": "Game/Trash"}, "fxManager": {"ref": "Game/Fx"}}],
   "children": [
     {"name": "Home", "components": [{"type": "MenuHome"}]},
     {"name": "InGame", "components": [{"type": "MenuGame", "uiJoystick": {"ref": "Game/InGame/Joystick"}}],
      "children": [{"name": "Joystick",
        "components": [{"type": "UiJoystick", "isStatic": false,
                        "iBg": {"ref": "Game/InGame/Joystick/Bg"}, "iPoint": {"ref": "Game/InGame/Joystick/Point"}}],
        "children": [{"name": "Bg", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                     {"name": "Point", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
     {"name": "Lose", "components": [{"type": "MenuLose"}]},
     {"name": "Win", "components": [{"type": "MenuWin"}]},
     {"name": "Trash"},
     {"name": "Fx", "components": [{"type": "FxManager"}]}]},
  {"name": "Player", "components": [{"type": "Player", "tutorial": {"ref": "Player/Tutorial"}}],
   "children": [{"name": "Tutorial", "active": false}]},
  {"name": "Level", "components": [{"type": "Map"}]})";
    if (!extraRoots.empty()) json += ",\n  " + extraRoots;
    return json + "\n]}";
}

} // namespace Orvel::test
