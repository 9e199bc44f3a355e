// WorldHash: a fingerprint of where a run ended, to pin that the game still behaves as it did.
// It folds in the scene (every object depth first, a parent before its children: name, active
// flag, local position, rotation and scale), the saved values and the sounds asked for. Floats are
// rounded to QUANTUM first, so noise far below what a player could see does not move the value
// while any real change does. Nothing that differs between runs of one build goes in: no
// addresses, object ids, clocks or files other than the saved values.
//
//   std::printf("hash %s\n", WorldHash::OfGame(world, &prefs, &audio).Hex().c_str());
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace es {

class AudioEngine;
class GameObject;
class PrefsStore;
class World;
struct PlayRecord;

class WorldHash {
public:
    static constexpr double QUANTUM = 1e-4;

    // The scene, the saved values and the sounds of a game, in that order; null parts are left out.
    static WorldHash OfGame(const World& world, const PrefsStore* prefs, const AudioEngine* audio);

    void AddInt(std::int64_t v);
    // Rounded to a multiple of QUANTUM; NaN and the infinities each hash as themselves.
    void AddFloat(double v);
    void AddText(std::string_view text);

    void AddScene(const World& world);
    // The object and its descendants.
    void AddObject(const GameObject& object);
    void AddPrefs(const PrefsStore& prefs);
    void AddSounds(const std::vector<PlayRecord>& record);

    std::uint64_t Value() const { return _h; }
    // Value() as 16 lower-case hex digits.
    std::string Hex() const;

private:
    void Bytes(const void* data, size_t size);

    std::uint64_t _h = 14695981039346656037ull; // FNV-1a 64 offset basis
};

} // namespace es
