#include "engine/platform/GlApi.h"

namespace es::gl {

#define ES_GL_DEFINE(type, name) type name = nullptr;
ES_GL_FUNCTIONS(ES_GL_DEFINE)
#undef ES_GL_DEFINE

namespace {
bool g_loaded = false;
unsigned g_generation = 0;
} // namespace

bool Load(void* (*getProcAddress)(const char*), const char** missing) {
    g_loaded = false;
#define ES_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(getProcAddress(#name));                                                    \
    if (!name) {                                                                                             \
        if (missing) *missing = #name;                                                                       \
        return false;                                                                                        \
    }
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
