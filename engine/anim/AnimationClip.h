// AnimationClip: key-frame tracks of bone placements and named events, loaded from `.anim.json`.
//
//   {"length": 1.0, "loop": true, "interpolation": "linear" | "smooth",
//    "tracks": [{"path": "Body/ArmL", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 45, 0, 0]]},
//               {"path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0.2, 0]]}],
//    "events": [{"time": 0.3, "name": "KeyShootProjectile"}]}
//
// `path` names a bone object below the animator's object ("" is the animator's object itself).
// `property`: "position" and "scale" (local, [time, x, y, z]) or "rotation" (local; Euler degrees
// [time, x, y, z], interpolated as angles so whole turns survive, or a quaternion
// [time, x, y, z, w]). Keys are in increasing time order, times in seconds 0..length. Linear
// interpolation is straight (slerp for quaternions); smooth is Catmull-Rom through the keys
// (eased slerp for quaternions). `length` defaults to the last key's time. An event is sent by name
// with SendMessageUpwards from the animator's object when playback crosses its time.
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace es {

class AnimationClip : public Asset {
public:
    static constexpr const char* EXTENSION = ".anim.json";
    static std::shared_ptr<AnimationClip> LoadAsset(const std::string& file, const std::string& resourcePath);
    // Parses clip JSON; `file` names it in errors. Throws ContentError.
    static std::shared_ptr<AnimationClip> FromJson(const std::string& text, const std::string& file);

    enum class Property { Position, Scale, EulerRotation, QuatRotation };

    struct Track {
        std::string path;
        Property property = Property::Position;
        std::vector<float> times;
        std::vector<Vec4> values; // xyz (w for quaternions)
    };
    struct Event {
        float time = 0;
        std::string name;
    };

    float length = 1; // seconds, > 0
    bool loop = false;
    bool smooth = false;
    std::vector<Track> tracks;
    std::vector<Event> events; // by time

    // A vector track's value at `time` seconds (clamped to its keys).
    Vec3 SampleVector(const Track& track, float time) const;
    // A rotation track's value at `time` seconds.
    Quat SampleRotation(const Track& track, float time) const;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

} // namespace es
