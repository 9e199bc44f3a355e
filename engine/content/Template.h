// Templates ("prefabs"): JSON files describing an object tree. A loaded template is an inert tree
// outside any world: its values can be read without instantiating it.
//
// A node: {"name", "tag", "layer" (name or number), "active", "id", "position", "rotation" (Euler
// degrees), "scale", "components": [{"type": "Name", "enabled": true, <fields>}], "children": [nodes]}.
// A node may instead be an instance of another template: {"template": "Path", <node keys as
// overrides>, "components": [entries that override the instance root's component of that type or
// add one], "overrides": {"Child/Path": {<node keys>}}}.
// A scene file is {"roots": [nodes]}; references in it start at the scene ("Game/Trash").
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace es {

class World;

class Template : public Asset {
public:
    static constexpr const char* EXTENSION = ".prefab.json";
    static std::shared_ptr<Template> LoadAsset(const std::string& file, const std::string& resourcePath);
    // Builds a template from JSON text; `file` names it in errors. Throws ContentError.
    static std::shared_ptr<Template> FromJson(const std::string& text, const std::string& file);

    GameObject* Root() const { return _root.get(); }

    // The component of type T on the root, or nullptr.
    template <class T> T* Get() const { return _root ? _root->GetComponent<T>() : nullptr; }

private:
    std::unique_ptr<GameObject> _root;
};

namespace Resources {
// The root component of type T of the template at `path` (GameObject for the root itself).
template <class T> T* LoadPrefab(std::string_view path);
} // namespace Resources

namespace SceneLoader {
// Loads "Scenes/Main" style scene files into `world` (roots added in file order, then activated).
// Throws ContentError.
void Load(World& world, std::string_view path);
void LoadFromJson(World& world, const std::string& text, const std::string& file);
} // namespace SceneLoader

// Builds loose trees from JSON (used by templates and scenes; tests may call it).
std::vector<std::unique_ptr<GameObject>> BuildTrees(const std::string& text, const std::string& file,
                                                    bool scene);

} // namespace es

#include "engine/content/Resources.h"

template <class T> T* es::Resources::LoadPrefab(std::string_view path) {
    auto t = Load<Template>(path);
    if (!t || !t->Root()) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return t->Root();
    else
        return t->Root()->template GetComponent<T>();
}
