// Base of every loader of the game (the level catalogue, the feature modules, the services' sound
// library and configuration): resource loading by path with numbered sequences, folders read as
// dictionaries and JSON text files, each logging what it loaded.
//
// Assets (clips, materials ...) come back as shared pointers; templates are asked for by the
// component on their root (or es::GameObject for the root itself) and come back as Ref handles to
// the inert template tree, which this loader keeps loaded for as long as it lives.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "game/frame/OvBehaviour.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Orvel {

class AResourcesManager : public OvBehaviour {
public:
    // What Load<T> gives: a shared asset, or a handle to a template's root component or object.
    template <class T>
    using Loaded = std::conditional_t<std::is_base_of_v<es::Asset, T>, std::shared_ptr<T>, es::Ref<T>>;

    // The resource at `path`, or empty.
    template <class T> Loaded<T> Load(const std::string& path);
    // path + startIndex, path + (startIndex + 1) ... until one is missing, in order.
    template <class T> std::vector<Loaded<T>> LoadIterator(const std::string& path, int startIndex);
    // Every resource of type T directly in the folder `path`, by its own name (file stem).
    template <class T> std::map<std::string, Loaded<T>> LoadDictionary(const std::string& path);
    // The JSON text resource `file` (".json") read into a T, a struct with a Reflect function.
    // Missing keys keep T's defaults; a key of the wrong type is logged and keeps its default. A
    // missing file logs "[ JSON: <file> not found !" and gives nullptr.
    template <class T> std::shared_ptr<T> LoadJson(const std::string& file);

    // Asks the engine to release unreferenced resources at the next frame (once per frame at most).
    void UnloadUnusedAssets() { _needUnload = true; }
    void DebugCheckNbResources(const std::string& path, int nb) {}

    void Update() override;

    // "Orvel::Map" -> "Map".
    static std::string ShortTypeName(const std::type_info& type);

protected:
    bool _needUnload = false;

private:
    template <class T> static constexpr const char* ExtensionOf() {
        if constexpr (std::is_base_of_v<es::Asset, T>)
            return T::EXTENSION;
        else
            return es::Template::EXTENSION;
    }
    void LogLoaded(const std::string& path, size_t count, const std::type_info& type);
    static bool LoadJsonFields(const std::string& file, const es::TypeInfo& type, void* object,
                               const void* defaults);

    std::vector<std::shared_ptr<es::Template>> _held; // templates handed out stay loaded
};

template <class T> AResourcesManager::Loaded<T> AResourcesManager::Load(const std::string& path) {
    if constexpr (std::is_base_of_v<es::Asset, T>) {
        return es::Resources::Load<T>(path);
    } else {
        auto t = es::Resources::Load<es::Template>(path);
        if (!t || !t->Root()) return {};
        bool held = false;
        for (auto& h : _held)
            held = held || h == t;
        if (!held) _held.push_back(t);
        if constexpr (std::is_same_v<T, es::GameObject>)
            return es::Ref<T>(t->Root());
        else
            return es::Ref<T>(t->Root()->template GetComponent<T>());
    }
}

template <class T>
std::vector<AResourcesManager::Loaded<T>> AResourcesManager::LoadIterator(const std::string& path,
                                                                          int startIndex) {
    std::vector<Loaded<T>> out;
    for (int i = startIndex;; ++i) {
        std::string p = path + std::to_string(i);
        if (!es::Resources::Exists(p, ExtensionOf<T>())) break;
        auto r = Load<T>(p);
        if (!r) break;
        out.push_back(std::move(r));
    }
    LogLoaded(path, out.size(), typeid(T));
    return out;
}

template <class T>
std::map<std::string, AResourcesManager::Loaded<T>>
AResourcesManager::LoadDictionary(const std::string& path) {
    std::map<std::string, Loaded<T>> out;
    for (auto& p : es::Resources::List(path, ExtensionOf<T>())) {
        auto r = Load<T>(p);
        if (!r) continue;
        out[p.substr(p.find_last_of('/') + 1)] = std::move(r);
    }
    LogLoaded(path, out.size(), typeid(T));
    return out;
}

template <class T> std::shared_ptr<T> AResourcesManager::LoadJson(const std::string& file) {
    auto value = std::make_shared<T>();
    const T defaults{};
    if (!LoadJsonFields(file, es::TypeOf<T>(), value.get(), &defaults)) return nullptr;
    return value;
}

} // namespace Orvel
