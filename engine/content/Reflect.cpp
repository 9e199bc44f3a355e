/*
 * Loads JSON into reflected fields, copies such fields between components, and reports bad content
 * with the place where it was found. LoadFields finds each key's field in the type information,
 * lets the field's codec convert the value, then checks ranges and finally required fields. Nested
 * steps open a Scope to add their key or index to the context's path, and Fail turns that path
 * into the pointer of a ContentError. The codecs at the end handle values that can be written in
 * more than one form or need conversion.
 */
#include "engine/content/Reflect.h"

#include "engine/content/Template.h"
#include "engine/core/Behaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace es {

// The base class is initialised first, so the message is built while the strings are still whole;
// only then are they moved into the members. An empty pointer is shown as "/".
ContentError::ContentError(std::string f, std::string p, std::string e)
    : std::runtime_error(f + ": " + (p.empty() ? "/" : p) + ": expected " + e), file(std::move(f)),
      jsonPath(std::move(p)), expected(std::move(e)) {}

std::string LoadContext::Pointer() const {
    std::string s;
    // A path of "children", "2" gives "/children/2"; an empty path gives an empty string, meaning
    // the document itself.
    for (auto& p : path)
        s += "/" + p;
    return s;
}

void LoadContext::Fail(const std::string& expected) const {
    throw ContentError(file, Pointer(), expected);
}

GameObject* LoadContext::ResolveObject(const Json& j) {
    if (j.is_null()) return nullptr;
    // Exactly one key is allowed, so an object cannot name two kinds of target at once.
    if (!j.is_object() || j.size() != 1)
        Fail("a reference: null, {\"ref\": path}, {\"id\": name} or {\"asset\": path}");
    if (auto it = j.find("ref"); it != j.end()) {
        if (!it->is_string()) Fail("a path of child names in \"ref\"");
        std::string p = it->get<std::string>();
        // An empty path or "." means the base object itself, which may be null.
        if (p.empty() || p == ".") return base;
        Transform* t = base ? base->transform()->Find(p) : nullptr;
        if (!t) Fail("a reference that resolves (no object at \"" + p + "\")");
        return t->gameObject();
    }
    if (auto it = j.find("id"); it != j.end()) {
        if (!it->is_string()) Fail("an id string in \"id\"");
        std::string id = it->get<std::string>();
        // A missing id table is treated like an unknown id.
        if (!ids || !ids->count(id)) Fail("a reference that resolves (no object with id \"" + id + "\")");
        return ids->at(id);
    }
    if (auto it = j.find("asset"); it != j.end()) {
        if (!it->is_string()) Fail("a template path in \"asset\"");
        std::string p = it->get<std::string>();
        try {
            auto t = Resources::LoadOrThrow<Template>(p);
            return t->Root();
        } catch (const ContentError& e) {
            // The error is raised again at the place of the reference, with the template's own
            // message kept inside it.
            Fail("a loadable template \"" + p + "\" (" + e.what() + ")");
        }
    }
    Fail("a reference: null, {\"ref\": path}, {\"id\": name} or {\"asset\": path}");
}

std::string ReadableNumber(double v) {
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart, and the longest result fits
    // the buffer.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

namespace {
// Runs after all keys are loaded, so it catches a required field that was left out as well as one
// given an empty value. For components it also checks the base types.
void CheckRequired(const TypeInfo& type, void* object, Component* asComponent, LoadContext& ctx) {
    for (const TypeInfo* t = &type; t; t = t->base) {
        if (asComponent && !t->fromComponent) continue;
        // Accessors expect a pointer to the class that declares the field, so the component is
        // converted for each type in the chain.
        void* self = asComponent ? t->fromComponent(asComponent) : object;
        for (auto& f : t->OwnFields()) {
            if (!f.checks.required || f.codec->isSet(f.access(self))) continue;
            // Adds the field's name to the path, although the key may be absent from the JSON.
            LoadContext::Scope scope(ctx, f.name);
            ctx.Fail("a value for " + type.name + "." + f.name + ", which is required");
        }
        if (!asComponent) break; // plain structs have no reflected bases
    }
}
} // namespace

// Every key must name a field of the type or be listed in skip, so a misspelt key is an error.
// Values are stored as they are read, so a failure leaves the object partly loaded.
void LoadFields(const TypeInfo& type, void* object, Component* asComponent, const Json& j, LoadContext& ctx,
                std::initializer_list<const char*> skip) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::any_of(skip.begin(), skip.end(), [&](const char* s) { return key == s; })) continue;
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = type.FindField(key, &owner);
        // Opened before the check for an unknown field, so that error also points at the key.
        LoadContext::Scope scope(ctx, key);
        if (!f) ctx.Fail("a field of " + type.name + " (it has no field \"" + key + "\")");
        void* self = asComponent ? owner->fromComponent(asComponent) : object;
        void* field = f->access(self);
        f->codec->load(field, *it, ctx);
        if (f->checks.hasRange) {
            double v = f->codec->number(field);
            // Both ends are allowed, and the negated test also rejects NaN. The number is read
            // back from the field, so the stored value is what gets checked: 1.5 in a range of 0
            // to 1 fails with "it is 1.5".
            if (!(v >= f->checks.min && v <= f->checks.max))
                ctx.Fail("a number from " + ReadableNumber(f->checks.min) + " to " +
                         ReadableNumber(f->checks.max) + " (it is " + ReadableNumber(v) + ")");
        }
    }
    CheckRequired(type, object, asComponent, ctx);
}

// Copies the fields of the type and its bases. ctx must already map the whole tree, or references
// within it could not be redirected to the copies.
void CloneFields(const TypeInfo& type, Component* dst, const Component* src, const CloneContext& ctx) {
    auto* s = const_cast<Component*>(src);
    for (const TypeInfo* t = &type; t; t = t->base) {
        if (!t->fromComponent) continue;
        for (auto& f : t->OwnFields())
            f.codec->clone(f.access(t->fromComponent(dst)), f.access(t->fromComponent(s)), ctx);
    }
}

float LoadFloat(const Json& j, LoadContext& c, const char* what) {
    if (!j.is_number()) c.Fail(what);
    double v = j.get<double>();
    // Tested as a double, before narrowing, because converting a value beyond float range is
    // undefined. 1e39 is refused here.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        c.Fail(std::string(what) + " within float range (" + ReadableNumber(v) + " is beyond " +
               ReadableNumber(std::numeric_limits<float>::max()) + ")");
    return static_cast<float>(v);
}

// Writes n consecutive floats from out, so callers passing the first member of a vector or colour
// rely on its members lying in order without gaps.
void LoadFloats(float* out, int n, const Json& j, LoadContext& c, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) c.Fail(what);
    for (int i = 0; i < n; ++i) {
        // A bad element is reported by its index: [1, "a", 3] fails at "/1" below the field.
        LoadContext::Scope s(c, std::to_string(i));
        out[i] = LoadFloat(j[i], c, what);
    }
}

void Codec<Quat>::Load(Quat& f, const Json& j, LoadContext& c) {
    // Read into a temporary, so the rotation changes only when all three angles are valid.
    Vec3 e;
    LoadFloats(&e.x, 3, j, c, "Euler angles [x, y, z] in degrees");
    f = Q::Euler(e);
}

void Codec<Color>::Load(Color& f, const Json& j, LoadContext& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Alpha starts at 255 for the short form. "#ff8000" gives 255, 128, 0, 255, which is about
        // 1, 0.5, 0, 1 after division.
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3 &&
                  (s.size() == 7 || std::sscanf(s.c_str() + 7, "%2x", &a) == 1);
        if (!ok) c.Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"");
        f = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        LoadFloats(&f.r, 3, j, c, "a colour [r, g, b, a] with values 0..1");
        // Three numbers mean an opaque colour.
        f.a = 1;
        return;
    }
    // Anything that is not an array of four numbers fails inside this call.
    LoadFloats(&f.r, 4, j, c, "a colour [r, g, b, a] with values 0..1");
}

// Names are looked up in the current project settings, so those must be loaded before content that
// uses layer names.
void Codec<LayerMask>::Load(LayerMask& f, const Json& j, LoadContext& c) {
    auto layerOf = [&](const Json& n) {
        int l = LayerMask::NameToLayer(n.get<std::string>());
        if (l < 0)
            c.Fail("a layer name from the project settings (\"" + n.get<std::string>() + "\" is none)");
        return l;
    };
    if (j.is_number_integer()) {
        // 32 bits, one for each layer, written as an unsigned or a signed number (-1: every layer).
        if (j.is_number_unsigned() ? j.get<uint64_t>() > UINT32_MAX : j.get<int64_t>() < INT32_MIN)
            c.Fail("a layer mask of 32 bits (a number from -2147483648 to 4294967295)");
        // The cast keeps the low 32 bits: -2 becomes 0xFFFFFFFE, every layer except 0.
        f.value = static_cast<uint32_t>(j.get<int64_t>());
    } else if (j.is_string()) {
        f.value = 1u << layerOf(j);
    } else if (j.is_array()) {
        // The list replaces the field's earlier value, and an empty list selects no layer.
        f.value = 0;
        for (auto& n : j) {
            if (!n.is_string()) c.Fail("a list of layer names");
            f.value |= 1u << layerOf(n);
        }
    } else {
        c.Fail("a layer mask: a number, a layer name or a list of layer names");
    }
}

} // namespace es
