// What the device can do, for choosing a quality preset: memory, shader level, screen.
#pragma once

#include <string>

namespace es {

class App;

struct DeviceInfo {
    int systemMemoryMB = 0; // SDL_GetSystemRAM
    // Graphics memory in MB as the driver reports it (GL_NVX_gpu_memory_info, GL_ATI_meminfo), else -1.
    // Shared-memory GPUs (phones, Mesa) report nothing.
    int graphicsMemoryMB = -1;
    int shaderLevel = 0; // 30 for GLES 3.0, 31 for 3.1 ...; 0 headless
    int screenWidth = 0; // pixels
    int screenHeight = 0;
    std::string graphicsDeviceName; // GL_RENDERER, empty headless
};

namespace Device {
// Reads the device; GL figures need the App's context and stay at their defaults headless.
DeviceInfo Query(const App& app);
// The figures of the device this program runs on, as the program recorded them after opening its
// App (all defaults until then); tests set their own.
const DeviceInfo& Current();
void SetCurrent(const DeviceInfo& info);
} // namespace Device

} // namespace es
