#include "engine/platform/GlApi.h"

#include "engine/core/DriverCall.h"

namespace es::gl {

#define ES_GL_DEFINE(type, name) type name = nullptr;
ES_GL_FUNCTIONS(ES_GL_DEFINE)
#undef ES_GL_DEFINE

namespace {
// The driver's own entry points. The ones the engine calls forward to them inside a DriverCall, so
// that the allocation counter puts what the driver allocates on the driver's side.
namespace driver {
#define ES_GL_DEFINE(type, name) type name = nullptr;
ES_GL_FUNCTIONS(ES_GL_DEFINE)
#undef ES_GL_DEFINE
} // namespace driver

template <class F> struct Bracketed;
template <class R, class... A> struct Bracketed<R (*)(A...)> {
    template <R (**Entry)(A...)> static R Call(A... args) {
        DriverCall inDriver;
        return (*Entry)(args...);
    }
};

bool g_loaded = false;
unsigned g_generation = 0;
} // namespace

bool Load(void* (*getProcAddress)(const char*), const char** missing) {
    g_loaded = false;
#define ES_GL_LOAD(type, name)                                                                               \
    driver::name = reinterpret_cast<type>(getProcAddress(#name));                                            \
    if (!driver::name) {                                                                                     \
        if (missing) *missing = #name;                                                                       \
        return false;                                                                                        \
    }                                                                                                        \
    name = &Bracketed<type>::Call<&driver::name>;
    ES_GL_FUNCTIONS(ES_GL_LOAD)
#undef ES_GL_LOAD
    g_loaded = true;
    ++g_generation;
    return true;
}

bool IsLoaded() {
    return g_loaded;
}
unsigned Generation() {
    return g_generation;
}
void Unload() {
    g_loaded = false;
}

} // namespace es::gl
