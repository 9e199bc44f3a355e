/*
 * Moves images between files or memory and RGBA8 pixels through stb_image. Both loaders ask for
 * four channels whatever the source has, then hand the decoded buffer to Take().
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace es {

namespace {
// Takes over stb's buffer: copies it into `out` and frees it. On null, `out` keeps its old
// contents.
bool Take(unsigned char* data, int w, int h, Image& out, std::string* error) {
    if (!data) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}
} // namespace

bool Image::LoadFile(const std::string& path, Image& out, std::string* error) {
    int w = 0, h = 0, n = 0;
    // The flip setting is global to stb_image, so each load sets it again to keep row 0 at the
    // top.
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    return Take(data, w, h, out, error);
}

bool Image::ReadSize(const std::string& path, int& width, int& height, std::string* error) {
    int n = 0;
    if (stbi_info(path.c_str(), &width, &height, &n) && width > 0 && height > 0) return true;
    if (error)
        *error = std::string("not a readable image (") +
                 (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
    return false;
}

bool Image::LoadMemory(const void* data, size_t size, Image& out, std::string* error) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* pixels =
        stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &w, &h, &n, 4);
    return Take(pixels, w, h, out, error);
}

bool Image::WritePng(const std::string& path) const {
    // stb reads width * height * 4 bytes from the bare pointer, so a shorter buffer must be
    // refused here.
    if (Empty() || pixels.size() < size_t(width) * size_t(height) * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

} // namespace es
