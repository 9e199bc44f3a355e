/*
 * Turns a resource path and extension into a file under one root folder, and keeps the assets read
 * from such files in a shared cache. LoadCached looks in the cache, then asks ResolveFile for the
 * file, runs the loader it was given and stores the result. ResolveFile checks the path's text
 * before touching the disk and the file's real location afterwards. SetRoot changes the root and
 * empties the cache together.
 */
#include "engine/content/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace es::Resources {
namespace {
// An empty canonicalRoot tells ResolveFile and List to call SetRoot first. The type is part of the
// cache key, so one path can be held as a TextAsset and a JsonAsset at once.
struct State {
    std::string root = "Src/Resources";
    std::string canonicalRoot;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};
State& S() {
    static State s;
    return s;
}

// A resource path: relative, '/'-separated names, no "." or ".." parts, no backslashes or NULs.
bool SafePath(std::string_view p) {
    // Empty stands for the root itself, so List can read the top folder.
    if (p.empty()) return true;
    if (p.front() == '/' || p.find('\\') != std::string_view::npos ||
        p.find('\0') != std::string_view::npos || p.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused at its second part.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        std::string_view part = p.substr(start, end - start);
        if (part == ".." || part == ".") return false;
        start = end + 1;
    }
    return true;
}

// Symbolic links are resolved first, so a link that points elsewhere is refused. The separator
// test matters too: with root "/a/Res", the file "/a/Res2/x" has the same prefix but a '2' where
// '/' must be.
bool InsideRoot(const fs::path& file) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const std::string& root = S().canonicalRoot;
    std::string cs = c.string();
    return cs.size() > root.size() && cs.compare(0, root.size(), root) == 0 && cs[root.size()] == '/';
}
} // namespace

void SetRoot(const std::string& root) {
    State& s = S();
    s.root = root;
    std::error_code ec;
    s.canonicalRoot = fs::weakly_canonical(fs::path(root), ec).string();
    // InsideRoot expects a '/' right after the root, so the root must not end in one.
    while (s.canonicalRoot.size() > 1 && s.canonicalRoot.back() == '/')
        s.canonicalRoot.pop_back();
    // Keys do not contain the root, so old entries would answer for paths under the new one.
    s.cache.clear();
}

const std::string& Root() {
    return S().root;
}

std::optional<std::string> ResolveFile(std::string_view path, std::string_view extension) {
    if (S().canonicalRoot.empty()) SetRoot(S().root);
    if (!SafePath(path)) {
        Log::Error("resource path refused (it must stay inside the resources): \"" + std::string(path) +
                   "\"");
        return std::nullopt;
    }
    // Joined as text, because the path operator would put a separator before the extension.
    fs::path file = fs::path(S().root) / (std::string(path) + std::string(extension));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    if (!InsideRoot(file)) {
        Log::Error("resource path refused (it leads outside the resources): \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    return file.string();
}

bool Exists(std::string_view path, std::string_view extension) {
    return ResolveFile(path, extension).has_value();
}

std::vector<std::string> List(std::string_view folder, std::string_view extension) {
    std::vector<std::string> out;
    if (S().canonicalRoot.empty()) SetRoot(S().root);
    if (!SafePath(folder)) return out;
    fs::path dir = fs::path(S().root) / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string n = e.path().filename().string();
        if (n.size() <= extension.size() ||
            n.compare(n.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        std::string stem = n.substr(0, n.size() - extension.size());
        // ".json" must not pick up ".prefab.json" and the like.
        if (extension == ".json" && stem.find('.') != std::string::npos) continue;
        std::string f(folder);
        while (!f.empty() && f.back() == '/')
            f.pop_back();
        out.push_back(f.empty() ? stem : f + "/" + stem);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void UnloadUnused() {
    auto& c = S().cache;
    // A count of 1 means the cache is the last holder. Erasing an asset can release another that
    // the loop has already passed; that one stays until the next call.
    for (auto it = c.begin(); it != c.end();)
        it = it->second.use_count() == 1 ? c.erase(it) : std::next(it);
}

void ClearCache() {
    S().cache.clear();
}

namespace detail {
std::shared_ptr<Asset> LoadCached(std::type_index type, std::string_view path, std::string_view extension,
                                  const AnyLoader& loader, bool throwOnError) {
    auto key = std::make_pair(type, std::string(path));
    auto& cache = S().cache;
    // A hit returns before any path check or disk access, so a file changed on disk is not read
    // again while its asset is cached.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = ResolveFile(path, extension);
    if (!file) {
        if (throwOnError)
            throw ContentError(std::string(path) + std::string(extension), "", "an existing resource");
        return nullptr;
    }
    try {
        auto asset = loader(*file, std::string(path));
        if (!asset) throw ContentError(*file, "", "a loadable resource");
        auto slash = path.find_last_of('/');
        asset->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
        asset->resourcePath = std::string(path);
        // Stored only after the loader succeeds, so a failed load is tried again next time, and an
        // asset still loading is not found here by a nested request for itself.
        cache[key] = asset;
        return asset;
    } catch (const ContentError& e) {
        if (throwOnError) throw;
        Log::Error(std::string("content error: ") + e.what());
        return nullptr;
    }
}
} // namespace detail

} // namespace es::Resources

namespace es {
std::string Resources::ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file, "", "a readable file");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<TextAsset> TextAsset::LoadAsset(const std::string& file, const std::string&) {
    auto a = std::make_shared<TextAsset>();
    a->text = Resources::ReadText(file);
    return a;
}
std::shared_ptr<JsonAsset> JsonAsset::LoadAsset(const std::string& file, const std::string&) {
    auto a = std::make_shared<JsonAsset>();
    a->text = Resources::ReadText(file);
    return a;
}
} // namespace es
