// Resources: content loaded by path from the resources root (Src/Resources). A path such as
// "NewMaps/Map0" names a file by the extension of the asset type asked for. Paths are confined to
// the root: absolute paths and ".." are refused. Assets are cached and shared until UnloadUnused.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace es {

class GameObject;
class Template;

namespace Resources {

void SetRoot(const std::string& root);
const std::string& Root();

// The file for `path` + `extension` under the root, or nothing when the path is refused or the file
// does not exist. Refusals are logged.
std::optional<std::string> ResolveFile(std::string_view path, std::string_view extension);
// Resource paths (without extension) of the files with `extension` directly in `folder`, sorted.
std::vector<std::string> List(std::string_view folder, std::string_view extension);
bool Exists(std::string_view path, std::string_view extension);
// The whole content of a file (for asset loaders); throws ContentError when it cannot be read.
std::string ReadText(const std::string& file);

// Drops cached assets that nobody else holds.
void UnloadUnused();
void ClearCache();

namespace detail {
using AnyLoader = std::function<std::shared_ptr<Asset>(const std::string& file, const std::string& path)>;
std::shared_ptr<Asset> LoadCached(std::type_index type, std::string_view path, std::string_view extension,
                                  const AnyLoader& loader, bool throwOnError);
} // namespace detail

// The asset, or nullptr when it is missing or broken (logged once per load attempt).
template <class T> std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(detail::LoadCached(
        typeid(T), path, T::EXTENSION,
        [](const std::string& f, const std::string& p) -> std::shared_ptr<Asset> {
            return T::LoadAsset(f, p);
        },
        false));
}
// As Load, but throws ContentError (for content that refers to the asset).
template <class T> std::shared_ptr<T> LoadOrThrow(std::string_view path) {
    return std::static_pointer_cast<T>(detail::LoadCached(
        typeid(T), path, T::EXTENSION,
        [](const std::string& f, const std::string& p) -> std::shared_ptr<Asset> {
            return T::LoadAsset(f, p);
        },
        true));
}
template <class T> std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& p : List(folder, T::EXTENSION))
        if (auto a = Load<T>(p)) out.push_back(a);
    return out;
}

} // namespace Resources
} // namespace es
