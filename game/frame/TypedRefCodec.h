// Loading and cloning of TypedRef fields. Include it, after engine/content/Reflect.h, in the sources
// whose Reflect functions declare TypedRef fields.
#pragma once

#include "engine/content/Reflect.h"
#include "game/frame/TypedRef.h"

#include <string>

namespace es {

template <class T, class B> struct Codec<Orvel::TypedRef<T, B>> {
    using R = Orvel::TypedRef<T, B>;
    static void Load(R& f, const Json& j, LoadContext& c) {
        GameObject* go = c.ResolveObject(j);
        if (!go) {
            f = nullptr;
            return;
        }
        if (!R::Bound()) c.Fail("a reference of a type bound at registration (this one was not)");
        f = R::On(go);
        if (!f) c.Fail(std::string("an object with a ") + R::TypeName() + " (" + go->Path() + " has none)");
    }
    static void Clone(R& dst, const R& src, const CloneContext& ctx) {
        // The clone of a T is a T; a reference out of the cloned tree keeps its target.
        dst = R::Trusted(ctx.Remap(src.Base().Get()));
    }
};

template <class T, class B> struct Emptiness<Orvel::TypedRef<T, B>> {
    static constexpr bool HAS = true;
    static bool IsSet(const Orvel::TypedRef<T, B>& f) { return static_cast<bool>(f); }
};

} // namespace es
