// The definitions behind Reflector: field codecs that load a field from JSON and clone it (with
// references inside a cloned tree remapped). Include this only in the sources that define Reflect
// functions; headers declare `static void Reflect(es::Reflector<T>&)` only.
//
// Supported field types: bool, integers, float, double, std::string, Vec2/3/4, Quat (Euler degrees),
// Color ([r,g,b,a] or "#rrggbb[aa]"), LayerMask (a number, a layer name or a list of names), enums
// (a number, or a name when ES_ENUM_NAMES lists them), Ref<T> to objects and components
// ({"ref":"Child/Path"}, {"id":"name"}, {"asset":"Templates/Path"}), std::shared_ptr<T> of an
// Asset type (a resource path), std::vector<F> of any of these, and structs with their own Reflect.
// Another module adds a type by specialising es::Codec<F> with Load and Clone.
#pragma once

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace es {

using Json = nlohmann::json;

// What loading needs while it reads one file.
struct LoadContext {
    std::string file;
    std::vector<std::string> path; // JSON pointer parts
    GameObject* base = nullptr;    // "ref" paths start here
    const std::unordered_map<std::string, GameObject*>* ids = nullptr;

    std::string Pointer() const;
    [[noreturn]] void Fail(const std::string& expected) const;
    // The object a reference names, or nullptr for null. Throws ContentError when it does not resolve.
    GameObject* ResolveObject(const Json& j);

    struct Scope {
        LoadContext& c;
        Scope(LoadContext& ctx, std::string part) : c(ctx) { c.path.push_back(std::move(part)); }
        ~Scope() { c.path.pop_back(); }
    };
};

// Original -> clone, for objects and components of a cloned tree.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
    template <class T> T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(static_cast<const Object*>(original));
        return it == map.end() ? original : dynamic_cast<T*>(it->second);
    }
};

struct FieldCodec {
    void (*load)(void* field, const Json& j, LoadContext& ctx);
    void (*clone)(void* dst, const void* src, const CloneContext& ctx);
    bool (*isSet)(const void* field);    // for Required(); null when the type has no empty value
    double (*number)(const void* field); // for Range(); null for types that are not numbers
};

// Loads a component's or struct's fields from a JSON object; unknown keys are errors, except the
// names in `skip`.
void LoadFields(const TypeInfo& type, void* object, Component* asComponent, const Json& j, LoadContext& ctx,
                std::initializer_list<const char*> skip = {});
// Copies every reflected field (and bases') from one component to another of the same type.
void CloneFields(const TypeInfo& type, Component* dst, const Component* src, const CloneContext& ctx);

// ---- enum names ---------------------------------------------------------------------------------

template <class E> struct EnumNames {
    static const std::vector<const char*>* Get() { return nullptr; }
};
#define ES_ENUM_NAMES(E, ...)                                                                                \
    template <> struct es::EnumNames<E> {                                                                    \
        static const std::vector<const char*>* Get() {                                                       \
            static const std::vector<const char*> names{__VA_ARGS__};                                        \
            return &names;                                                                                   \
        }                                                                                                    \
    };

// ---- codecs -------------------------------------------------------------------------------------

template <class F, class = void> struct Codec; // no codec for this field type: specialise es::Codec<F>

template <class F> struct SimpleClone {
    static void Clone(F& dst, const F& src, const CloneContext&) { dst = src; }
};

template <> struct Codec<bool> : SimpleClone<bool> {
    static void Load(bool& f, const Json& j, LoadContext& c) {
        if (j.is_boolean())
            f = j.get<bool>();
        else if (j.is_number_integer())
            f = j.get<int>() != 0;
        else
            c.Fail("a boolean");
    }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_integral_v<F> && !std::is_same_v<F, bool>>> : SimpleClone<F> {
    static void Load(F& f, const Json& j, LoadContext& c) {
        if (!j.is_number_integer()) c.Fail("an integer");
        bool fits = j.is_number_unsigned()
                        ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<F>::max())
                        : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<F>::min()) &&
                              (std::is_unsigned_v<F> ||
                               j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<F>::max()));
        if (!fits)
            c.Fail("an integer from " + std::to_string(std::numeric_limits<F>::min()) + " to " +
                   std::to_string(std::numeric_limits<F>::max()));
        f = j.get<F>();
    }
};

// A number that fits a float (not infinite once stored).
float LoadFloat(const Json& j, LoadContext& c, const char* what);

template <class F> struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> : SimpleClone<F> {
    static void Load(F& f, const Json& j, LoadContext& c) {
        if constexpr (std::is_same_v<F, float>) {
            f = LoadFloat(j, c, "a number");
        } else {
            if (!j.is_number()) c.Fail("a number");
            f = j.get<F>();
        }
    }
};

template <> struct Codec<std::string> : SimpleClone<std::string> {
    static void Load(std::string& f, const Json& j, LoadContext& c) {
        if (!j.is_string()) c.Fail("a string");
        f = j.get<std::string>();
    }
};

// A number as a person reads it ("1e+38", "0.5"), for error messages.
std::string ReadableNumber(double v);

void LoadFloats(float* out, int n, const Json& j, LoadContext& c, const char* what);

template <> struct Codec<Vec2> : SimpleClone<Vec2> {
    static void Load(Vec2& f, const Json& j, LoadContext& c) { LoadFloats(&f.x, 2, j, c, "[x, y]"); }
};
template <> struct Codec<Vec3> : SimpleClone<Vec3> {
    static void Load(Vec3& f, const Json& j, LoadContext& c) { LoadFloats(&f.x, 3, j, c, "[x, y, z]"); }
};
template <> struct Codec<Vec4> : SimpleClone<Vec4> {
    static void Load(Vec4& f, const Json& j, LoadContext& c) { LoadFloats(&f.x, 4, j, c, "[x, y, z, w]"); }
};
template <> struct Codec<Quat> : SimpleClone<Quat> {
    static void Load(Quat& f, const Json& j, LoadContext& c);
};
template <> struct Codec<Color> : SimpleClone<Color> {
    static void Load(Color& f, const Json& j, LoadContext& c);
};
template <> struct Codec<LayerMask> : SimpleClone<LayerMask> {
    static void Load(LayerMask& f, const Json& j, LoadContext& c);
};

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : SimpleClone<E> {
    static void Load(E& f, const Json& j, LoadContext& c) {
        if (j.is_number_integer()) {
            int64_t v =
                j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX) ? -1 : j.get<int64_t>();
            if (v < 0 || v > 1023) c.Fail("an enum value from 0 to 1023");
            f = static_cast<E>(v);
            return;
        }
        if (const auto* names = EnumNames<E>::Get(); names && j.is_string()) {
            auto s = j.get<std::string>();
            for (size_t i = 0; i < names->size(); ++i)
                if (s == (*names)[i]) {
                    f = static_cast<E>(i);
                    return;
                }
            std::string all;
            for (auto* n : *names)
                all += std::string(all.empty() ? "" : ", ") + n;
            c.Fail("one of " + all);
        }
        c.Fail("an enum value (a number)");
    }
};

template <class T> struct Codec<Ref<T>> {
    static void Load(Ref<T>& f, const Json& j, LoadContext& c) {
        GameObject* go = c.ResolveObject(j);
        if (!go) {
            f = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            f = go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            f = go->transform();
        } else {
            T* t = go->GetComponent<T>();
            if (!t)
                c.Fail(std::string("an object with a ") + TypeOf<T>().name + " (" + go->Path() +
                       " has none)");
            f = t;
        }
    }
    static void Clone(Ref<T>& dst, const Ref<T>& src, const CloneContext& ctx) { dst = ctx.Remap(src.Get()); }
};

template <class T> struct Codec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void Load(std::shared_ptr<T>& f, const Json& j, LoadContext& c) {
        if (j.is_null()) {
            f = nullptr;
            return;
        }
        if (!j.is_string()) c.Fail("a resource path");
        try {
            f = Resources::LoadOrThrow<T>(j.get<std::string>());
        } catch (const ContentError& e) {
            c.Fail(std::string("a loadable ") + T::EXTENSION + " asset (" + e.what() + ")");
        }
    }
    static void Clone(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, const CloneContext&) {
        dst = src;
    }
};

template <class F> struct Codec<std::vector<F>> {
    static void Load(std::vector<F>& f, const Json& j, LoadContext& c) {
        if (!j.is_array()) c.Fail("an array");
        f.clear();
        f.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(c, std::to_string(i));
            Codec<F>::Load(f[i], j[i], c);
        }
    }
    static void Clone(std::vector<F>& dst, const std::vector<F>& src, const CloneContext& ctx) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            Codec<F>::Clone(dst[i], src[i], ctx);
    }
};

template <class S>
concept ReflectedStruct = !std::is_base_of_v<Component, S> && requires(Reflector<S> & r) {
    S::Reflect(r);
};

template <ReflectedStruct S> struct Codec<S> {
    static void Load(S& f, const Json& j, LoadContext& c) {
        if (!j.is_object()) c.Fail(std::string("an object (") + TypeOf<S>().name + ")");
        LoadFields(TypeOf<S>(), &f, nullptr, j, c);
    }
    static void Clone(S& dst, const S& src, const CloneContext& ctx) {
        for (auto& fi : TypeOf<S>().OwnFields())
            fi.codec->clone(fi.access(&dst), fi.access(const_cast<S*>(&src)), ctx);
    }
};

// Field types that can be empty, so that Required() has a meaning for them.
template <class F> struct Emptiness { static constexpr bool HAS = false; };
template <class T> struct Emptiness<Ref<T>> {
    static constexpr bool HAS = true;
    static bool IsSet(const Ref<T>& f) { return static_cast<bool>(f); }
};
template <class T> struct Emptiness<std::shared_ptr<T>> {
    static constexpr bool HAS = true;
    static bool IsSet(const std::shared_ptr<T>& f) { return f != nullptr; }
};
template <class T> struct Emptiness<std::vector<T>> {
    static constexpr bool HAS = true;
    static bool IsSet(const std::vector<T>& f) { return !f.empty(); }
};
template <> struct Emptiness<std::string> {
    static constexpr bool HAS = true;
    static bool IsSet(const std::string& f) { return !f.empty(); }
};

template <class F> const FieldCodec* CodecFor() {
    static const FieldCodec codec{
        [](void* field, const Json& j, LoadContext& c) { Codec<F>::Load(*static_cast<F*>(field), j, c); },
        [](void* dst, const void* src, const CloneContext& ctx) {
            Codec<F>::Clone(*static_cast<F*>(dst), *static_cast<const F*>(src), ctx);
        },
        [](const void* field) {
            if constexpr (Emptiness<F>::HAS)
                return Emptiness<F>::IsSet(*static_cast<const F*>(field));
            else
                return true;
        },
        [](const void* field) {
            if constexpr (std::is_arithmetic_v<F>)
                return static_cast<double>(*static_cast<const F*>(field));
            else
                return 0.0;
        }};
    return &codec;
}

// ---- Reflector ----------------------------------------------------------------------------------

template <class T>
template <class F, class C>
FieldOptions<F> Reflector<T>::Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "Field must name a member of the reflected class or its bases");
    _info.fields.push_back(
        {name, [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); }, CodecFor<F>(), {}});
    return FieldOptions<F>(_info.fields, _info.fields.size() - 1);
}

template <class F> FieldOptions<F>& FieldOptions<F>::Required() {
    static_assert(Emptiness<F>::HAS, "Required() needs a field that can be empty (Ref, asset, list, string)");
    _fields[_index].checks.required = true;
    return *this;
}

template <class F> FieldOptions<F>& FieldOptions<F>::Range(double min, double max) {
    static_assert(std::is_arithmetic_v<F> && !std::is_same_v<F, bool>, "Range() needs a number field");
    ES_ASSERT(min <= max, "FieldOptions::Range was given a minimum above its maximum");
    _fields[_index].checks.hasRange = true;
    _fields[_index].checks.min = min;
    _fields[_index].checks.max = max;
    return *this;
}

template <class T> template <class C> void Reflector<T>::Message(const char* name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>, "Message must name a method of the reflected class or its bases");
    _info.messages.push_back({name, [method](void* obj) { (static_cast<T*>(obj)->*method)(); }});
}

} // namespace es
