/*
 * Collects memory, screen and GL figures into a DeviceInfo and holds one such record for the whole
 * process. Query fills in system memory and screen size first and stops there without loaded GL,
 * so the graphics fields keep their defaults. Query does not store its result: Current returns
 * whatever SetCurrent last put in the shared record.
 */
#include "engine/platform/Device.h"

#include "engine/platform/App.h"
#include "engine/platform/GlApi.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

namespace es {

namespace {
// Not in gl3.h: the vendor extensions' query names.
constexpr GLenum GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX = 0x9047;
constexpr GLenum TEXTURE_FREE_MEMORY_ATI = 0x87FC;

bool HasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(gl::glGetString(GL_EXTENSIONS));
    if (!all) return false;
    size_t n = std::strlen(name);
    // Only a whole space-separated word counts. Looking for GL_ATI_meminfo, a hit inside
    // GL_ATI_meminfo2 fails the end test and the search resumes just past it.
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + n, name)) {
        bool startOk = p == all || p[-1] == ' ';
        bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}
DeviceInfo& CurrentInfo() {
    static DeviceInfo info;
    return info;
}
} // namespace

const DeviceInfo& Device::Current() {
    return CurrentInfo();
}

void Device::SetCurrent(const DeviceInfo& info) {
    CurrentInfo() = info;
}

DeviceInfo Device::Query(const App& app) {
    DeviceInfo info;
    info.systemMemoryMB = SDL_GetSystemRAM();
    info.screenWidth = app.ScreenWidth();
    info.screenHeight = app.ScreenHeight();
    if (!app.HasGL() || !gl::IsLoaded()) return info;

    const char* renderer = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
    info.graphicsDeviceName = renderer ? renderer : "";
    GLint major = 0, minor = 0;
    gl::glGetIntegerv(GL_MAJOR_VERSION, &major);
    gl::glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 3.1 gives 3 * 10 + 1 = 31.
    info.shaderLevel = major * 10 + minor;

    // Four slots because the ATI query writes four integers; the first is used, in KB, so 2097152
    // becomes 2048 MB.
    GLint kb[4] = {0, 0, 0, 0};
    if (HasExtension("GL_NVX_gpu_memory_info")) {
        gl::glGetIntegerv(GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, kb);
        info.graphicsMemoryMB = kb[0] / 1024;
    } else if (HasExtension("GL_ATI_meminfo")) {
        // Free texture memory is the best the extension offers.
        gl::glGetIntegerv(TEXTURE_FREE_MEMORY_ATI, kb);
        info.graphicsMemoryMB = kb[0] / 1024;
    }
    gl::glGetError(); // a refused query must not linger for the renderer
    return info;
}

} // namespace es
