/*
 * Turns clip JSON into key-frame tracks and events, and samples those tracks at a given time.
 * LoadAsset reads the text and hands it to FromJson, which checks the data as it goes, so the
 * samplers can rely on one value per time and strictly increasing keys. SampleVector finds the
 * surrounding pair of keys with Locate and blends them; SampleRotation does the same for
 * quaternions and passes Euler tracks on to SampleVector.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/content/Resources.h"

#include "engine/content/ContentError.h"
#include "engine/content/Reflect.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace es {

namespace {

// Index of the segment [i, i+1] holding `time` and the fraction through it.
void Locate(const std::vector<float>& times, float time, size_t& i, float& f) {
    // Callers read keys i and i + 1, so they deal with tracks of fewer than two keys before
    // calling. Times outside the keys hold the nearest end key.
    if (times.size() < 2 || time <= times.front()) {
        i = 0;
        f = 0;
        return;
    }
    // i stops at the last key but one, so i + 1 stays in range; f = 1 then selects the last key
    // itself.
    if (time >= times.back()) {
        i = times.size() - 2;
        f = 1;
        return;
    }
    // upper_bound gives the first key later than time, so the key before it starts the segment.
    // With keys at 0, 0.5 and 1 and time 0.6 it points at index 2, giving i = 1 and f = 0.1 / 0.5
    // = 0.2.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    i = static_cast<size_t>(it - times.begin()) - 1;
    float span = times[i + 1] - times[i];
    f = span > 0 ? (time - times[i]) / span : 1;
}

// Cubic from p1 at t = 0 to p2 at t = 1. The slope at either end comes from the neighbours, (p2 -
// p0) / 2 at p1 and (p3 - p1) / 2 at p2. The keys' spacing in time plays no part.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

} // namespace

Vec3 AnimationClip::SampleVector(const Track& tr, float time) const {
    if (tr.values.empty()) return Vec3(0);
    if (tr.values.size() == 1) return Vec3(tr.values[0]);
    size_t i;
    float f;
    Locate(tr.times, time, i, f);
    Vec3 a(tr.values[i]), b(tr.values[i + 1]);
    if (!smooth) return LerpUnclamped(a, b, f);
    // The first and last segments lack an outer neighbour, so the end key stands in for it.
    Vec3 before = i > 0 ? Vec3(tr.values[i - 1]) : a;
    Vec3 after = i + 2 < tr.values.size() ? Vec3(tr.values[i + 2]) : b;
    return CatmullRom(before, a, b, after, f);
}

Quat AnimationClip::SampleRotation(const Track& tr, float time) const {
    // Angles blend as plain numbers, so 0 to 360 degrees makes a full turn, where a slerp between
    // those two equal rotations would stand still.
    if (tr.property == Property::EulerRotation) return Q::Euler(SampleVector(tr, time));
    // Values are stored x, y, z, w, while the Quat constructor takes w first.
    auto q = [&](size_t k) { return Quat(tr.values[k].w, tr.values[k].x, tr.values[k].y, tr.values[k].z); };
    if (tr.values.empty()) return Q::identity;
    if (tr.values.size() == 1) return q(0);
    size_t i;
    float f;
    Locate(tr.times, time, i, f);
    if (smooth) f = f * f * (3 - 2 * f);
    return glm::normalize(glm::slerp(q(i), q(i + 1), f));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const std::string& text, const std::string& file) {
    LoadContext c;
    c.file = file;
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) c.Fail("valid JSON");
    if (!j.is_object()) c.Fail("a clip object");
    auto clip = std::make_shared<AnimationClip>();
    bool hasLength = false;
    float lastKey = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        LoadContext::Scope s(c, it.key());
        const Json& v = *it;
        if (it.key() == "length") {
            if (!v.is_number() || v.get<float>() <= 0) c.Fail("a length in seconds > 0");
            clip->length = v.get<float>();
            hasLength = true;
        } else if (it.key() == "loop") {
            if (!v.is_boolean()) c.Fail("true or false");
            clip->loop = v.get<bool>();
        } else if (it.key() == "interpolation") {
            if (v == "linear")
                clip->smooth = false;
            else if (v == "smooth")
                clip->smooth = true;
            else
                c.Fail("\"linear\" or \"smooth\"");
        } else if (it.key() == "tracks") {
            if (!v.is_array()) c.Fail("an array of tracks");
            for (size_t ti = 0; ti < v.size(); ++ti) {
                LoadContext::Scope st(c, std::to_string(ti));
                const Json& tj = v[ti];
                if (!tj.is_object()) c.Fail("a track {\"path\", \"property\", \"keys\"}");
                Track tr;
                auto path = tj.find("path");
                if (path == tj.end() || !path->is_string())
                    c.Fail("a \"path\" string (\"\" for the animator's object)");
                tr.path = path->get<std::string>();
                auto prop = tj.find("property");
                std::string p = (prop != tj.end() && prop->is_string()) ? prop->get<std::string>() : "";
                if (p == "position")
                    tr.property = Property::Position;
                else if (p == "scale")
                    tr.property = Property::Scale;
                else if (p == "rotation")
                    tr.property = Property::EulerRotation;
                else
                    c.Fail("a \"property\": \"position\", \"rotation\" or \"scale\"");
                auto keys = tj.find("keys");
                if (keys == tj.end() || !keys->is_array() || keys->empty())
                    c.Fail("a non-empty \"keys\" array");
                LoadContext::Scope sk(c, "keys");
                for (size_t k = 0; k < keys->size(); ++k) {
                    LoadContext::Scope sn(c, std::to_string(k));
                    const Json& kj = (*keys)[k];
                    size_t n = kj.is_array() ? kj.size() : 0;
                    bool quat = tr.property == Property::EulerRotation && n == 5;
                    if (!(n == 4 || quat))
                        c.Fail(tr.property == Property::EulerRotation
                                   ? "a key [time, x, y, z] (Euler degrees) or [time, x, y, z, w]"
                                   : "a key [time, x, y, z]");
                    float f[5] = {0, 0, 0, 0, 0};
                    LoadFloats(f, static_cast<int>(n), kj, c, "numbers");
                    if (k == 0 && quat) tr.property = Property::QuatRotation;
                    if ((tr.property == Property::QuatRotation) != quat)
                        c.Fail("keys of one kind (all Euler or all quaternion)");
                    // Strict order also rules out two keys at the same time, so no segment has
                    // zero width.
                    if (!tr.times.empty() && f[0] <= tr.times.back()) c.Fail("keys in increasing time order");
                    if (f[0] < 0) c.Fail("a key time >= 0");
                    tr.times.push_back(f[0]);
                    Vec4 val(f[1], f[2], f[3], quat ? f[4] : 0);
                    if (quat) {
                        Quat q = glm::normalize(Quat(val.w, val.x, val.y, val.z));
                        val = Vec4(q.x, q.y, q.z, q.w);
                    }
                    tr.values.push_back(val);
                    // Runs over all tracks: the latest key of the whole clip supplies the length
                    // if the file gives none.
                    lastKey = std::max(lastKey, f[0]);
                }
                for (auto kt = tj.begin(); kt != tj.end(); ++kt)
                    if (kt.key() != "path" && kt.key() != "property" && kt.key() != "keys")
                        c.Fail("a track key path, property or keys (not \"" + kt.key() + "\")");
                clip->tracks.push_back(std::move(tr));
            }
        } else if (it.key() == "events") {
            if (!v.is_array()) c.Fail("an array of events");
            for (size_t ei = 0; ei < v.size(); ++ei) {
                LoadContext::Scope se(c, std::to_string(ei));
                const Json& ej = v[ei];
                auto t = ej.is_object() ? ej.find("time") : ej.end();
                auto n = ej.is_object() ? ej.find("name") : ej.end();
                if (t == ej.end() || !t->is_number() || n == ej.end() || !n->is_string() ||
                    n->get<std::string>().empty())
                    c.Fail("an event {\"time\": seconds, \"name\": message}");
                clip->events.push_back({t->get<float>(), n->get<std::string>()});
            }
        } else {
            c.Fail("a clip key: length, loop, interpolation, tracks or events (not \"" + it.key() + "\")");
        }
    }
    // Decided after the loop, since the length may come anywhere in the object. A clip whose keys
    // all lie at time 0 must state its length.
    if (!hasLength) {
        if (lastKey <= 0) c.Fail("a \"length\" (no key after time 0 gives one)");
        clip->length = lastKey;
    }
    // The animator sends events in list order, so they must be sorted; the stable sort keeps
    // events of equal time in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    // Needs the final length, which may not be known yet while the events are being parsed.
    for (auto& e : clip->events)
        if (e.time < 0 || e.time > clip->length) {
            LoadContext::Scope se(c, "events");
            c.Fail("event times within 0..length (\"" + e.name + "\" is outside)");
        }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::string& file, const std::string&) {
    return FromJson(Resources::ReadText(file), file);
}

} // namespace es
