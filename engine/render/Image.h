// An RGBA8 image in memory, rows top to bottom (as PNG files store them), with PNG reading and writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace es {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes, row 0 at the top

    bool Empty() const { return width <= 0 || height <= 0; }
    // Pixel at (x, y) with y counted from the top; channel 0..3.
    uint8_t At(int x, int y, int channel) const { return pixels[size_t((y * width + x) * 4 + channel)]; }

    // Reads a PNG (or any format stb_image knows) as RGBA; false with `error` filled when it cannot.
    static bool LoadFile(const std::string& path, Image& out, std::string* error = nullptr);
    static bool LoadMemory(const void* data, size_t size, Image& out, std::string* error = nullptr);
    // Reads only the file's header: its size in pixels, without decoding; false with `error` filled
    // for a file that is missing or not an image.
    static bool ReadSize(const std::string& path, int& width, int& height, std::string* error = nullptr);
    bool WritePng(const std::string& path) const;
};

} // namespace es
