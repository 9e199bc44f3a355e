/*
 * Feeds a game's end state into one running 64-bit FNV-1a value. The scene, saved values and
 * sounds are broken down into integers, floats and texts, which all reach Bytes, the one place
 * that changes the value. Since each byte mixes with what came before, the order of the calls is
 * part of the result, and any added, dropped or moved field changes hashes recorded earlier.
 */
#include "engine/testing/WorldHash.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/PrefsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace es {
namespace {
// Rounded values beyond this are clamped (an int64 holds 9.2e18).
constexpr double LARGEST = 9.0e18;
} // namespace

// A null part adds nothing, while an empty store still adds its count of 0, so the two hash
// differently.
WorldHash WorldHash::OfGame(const World& world, const PrefsStore* prefs, const AudioEngine* audio) {
    WorldHash h;
    h.AddScene(world);
    if (prefs) h.AddPrefs(*prefs);
    if (audio) h.AddSounds(audio->Record());
    return h;
}

void WorldHash::Bytes(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        _h = (_h ^ p[i]) * 1099511628211ull; // FNV-1a 64 prime
}

void WorldHash::AddInt(std::int64_t v) {
    // Byte by byte from the lowest, so the value does not depend on the machine's byte order.
    unsigned char b[8];
    auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>(u >> (8 * i));
    Bytes(b, sizeof b);
}

void WorldHash::AddFloat(double v) {
    // Handled first because llround gives no usable result for NaN.
    if (std::isnan(v)) {
        AddText("nan");
        return;
    }
    // With a quantum of 0.0001, 1.00004 becomes 10000.4 and hashes as 10000, the same as 1.0. The
    // clamp keeps llround within int64, and the infinities take the int64 limits, which lie
    // outside the clamped range and so match no finite value.
    double scaled = std::clamp(v / QUANTUM, -LARGEST, LARGEST);
    AddInt(std::isinf(v) ? (v > 0 ? INT64_MAX : INT64_MIN) : std::llround(scaled));
}

void WorldHash::AddText(std::string_view text) {
    // The length goes first so that "ab", "c" and "a", "bc" do not feed the same bytes.
    AddInt(static_cast<std::int64_t>(text.size()));
    Bytes(text.data(), text.size());
}

void WorldHash::AddScene(const World& world) {
    AddInt(static_cast<std::int64_t>(world.Roots().size()));
    for (auto& root : world.Roots())
        AddObject(*root);
}

void WorldHash::AddObject(const GameObject& object) {
    AddText(object.name);
    AddInt(object.activeSelf());
    const Transform& t = *object.transform();
    Vec3 p = t.localPosition(), s = t.localScale();
    Quat q = t.localRotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z})
        AddFloat(f);
    // The child count records the tree's shape: without it, a chain A-B-C and a parent A with
    // children B and C would hash alike.
    AddInt(object.ChildCount());
    for (auto& child : object.Children())
        AddObject(*child);
}

void WorldHash::AddPrefs(const PrefsStore& prefs) {
    auto entries = prefs.Entries();
    AddInt(static_cast<std::int64_t>(entries.size()));
    for (const PrefsEntry& e : entries) {
        AddText(e.key);
        // The kind keeps values of different types apart: an int 1 and a float 0.0001 both add the
        // integer 1.
        AddInt(static_cast<std::int64_t>(e.kind));
        if (e.kind == PrefsEntry::Kind::Int) AddInt(e.intValue);
        if (e.kind == PrefsEntry::Kind::Float) AddFloat(e.floatValue);
        if (e.kind == PrefsEntry::Kind::Text) AddText(e.text);
    }
}

void WorldHash::AddSounds(const std::vector<PlayRecord>& record) {
    AddInt(static_cast<std::int64_t>(record.size()));
    for (const PlayRecord& r : record) {
        AddText(r.clip);
        AddFloat(r.gain);
        AddFloat(r.pitch);
        AddInt(r.loop);
        AddInt(r.started);
        AddInt(static_cast<std::int64_t>(r.frame));
    }
}

std::string WorldHash::Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_h));
    return text;
}

} // namespace es
