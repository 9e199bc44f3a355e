// Asset: shared, cached content loaded by path through Resources (materials, meshes, clips ...).
// A concrete asset type provides
//   static constexpr const char* EXTENSION = ".mat.json";
//   static std::shared_ptr<T> LoadAsset(const std::string& file, const std::string& resourcePath);
// which throws ContentError for bad content.
#pragma once

#include <memory>
#include <string>

namespace es {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;         // file stem ("Win" for "Sounds/Effects/Win.wav")
    std::string resourcePath; // "Sounds/Effects/Win"
};

// A text file (".txt" or ".json") loaded as it is.
class TextAsset : public Asset {
public:
    static constexpr const char* EXTENSION = ".txt";
    static std::shared_ptr<TextAsset> LoadAsset(const std::string& file, const std::string& resourcePath);
    std::string text;
};

class JsonAsset : public Asset {
public:
    static constexpr const char* EXTENSION = ".json";
    static std::shared_ptr<JsonAsset> LoadAsset(const std::string& file, const std::string& resourcePath);
    std::string text;
};

} // namespace es
