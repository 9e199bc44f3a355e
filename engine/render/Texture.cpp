/*
 * Keeps an image on the CPU and uploads it to GL when GpuHandle asks for it. Loading a file reads
 * only its size; Decode fetches the pixels when they are first needed for an upload. The pixels
 * stay after the upload, which lets GpuHandle build a new GL texture when the context has changed.
 * A file that cannot be read is reported once and replaced by a magenta picture.
 */
#include "engine/render/Texture.h"

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/GlApi.h"
#include "engine/render/ReportOnce.h"

namespace es {

using namespace gl;

namespace {
Image Solid(uint8_t r, uint8_t g, uint8_t b) {
    Image img;
    img.width = img.height = 2;
    for (int i = 0; i < 4; ++i)
        img.pixels.insert(img.pixels.end(), {r, g, b, 255});
    return img;
}
} // namespace

Texture::Texture(Image image, TextureFilter f, TextureWrap w)
    : filter(f), wrap(w), _image(std::move(image)) {}

Texture::~Texture() {
    Release();
}

void Texture::Release() const {
    // A handle from an earlier context is only forgotten, as its number may belong to another
    // texture now.
    if (_handle && gl::IsLoaded() && _generation == gl::Generation()) glDeleteTextures(1, &_handle);
    _handle = 0;
}

std::shared_ptr<Texture> Texture::TryLoad(const std::string& path, std::string* error) {
    Image size;
    if (!Image::ReadSize(path, size.width, size.height, error)) return nullptr;
    auto t = std::make_shared<Texture>(std::move(size));
    t->_path = path;
    t->_pendingDecode = true;
    return t;
}

// Does not return null: when the size cannot be read, the caller gets a separate magenta texture
// that keeps the path.
std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::string error;
    if (auto t = TryLoad(path, &error)) return t;
    ReportOnce("Texture " + path + ": " + error + "; showing magenta");
    auto t = std::make_shared<Texture>(Solid(255, 0, 255), TextureFilter::Nearest);
    t->_path = path;
    t->_fallback = true;
    return t;
}

void Texture::Decode() const {
    // Cleared first, so a broken file is not decoded again at each GpuHandle call.
    _pendingDecode = false;
    Image img;
    std::string error;
    if (Image::LoadFile(_path, img, &error)) {
        _image = std::move(img);
        return;
    }
    ReportOnce("Texture " + _path + ": " + error + "; showing magenta");
    // The picture is now 2 by 2, whatever size TryLoad read.
    _image = Solid(255, 0, 255);
    _fallback = true;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& file, const std::string&) {
    return Load(file);
}

std::shared_ptr<Texture> Texture::LoadResource(const std::string& resourcePath) {
    if (auto t = Resources::Load<Texture>(resourcePath)) return t;
    ReportOnce("Texture " + resourcePath + EXTENSION + " is missing under " + Resources::Root() +
               "; showing magenta");
    return Magenta();
}

// One object shared by all callers, so SetImage on it would show everywhere.
std::shared_ptr<Texture> Texture::White() {
    static auto t = std::make_shared<Texture>(Solid(255, 255, 255), TextureFilter::Nearest);
    return t;
}

std::shared_ptr<Texture> Texture::Magenta() {
    static auto t = [] {
        auto m = std::make_shared<Texture>(Solid(255, 0, 255), TextureFilter::Nearest);
        m->_fallback = true;
        return m;
    }();
    return t;
}

void Texture::SetImage(Image image) {
    // Otherwise Decode would later overwrite the new pixels with the file's.
    _pendingDecode = false;
    _image = std::move(image);
    // An existing GL texture is kept and refilled at the next GpuHandle call.
    _dirty = true;
}

unsigned Texture::GpuHandle() const {
    if (!gl::IsLoaded() || _image.Empty()) return 0;
    if (_pendingDecode) Decode();
    if (_handle && _generation != gl::Generation()) _handle = 0; // made in a context that is gone
    if (_handle && !_dirty) return _handle;
    // Also reached after a context change, so the pixels go up again even when _dirty is false.
    if (!_handle) {
        glGenTextures(1, &_handle);
        _generation = gl::Generation();
    }
    glBindTexture(GL_TEXTURE_2D, _handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's first row is the bottom one; uv (0,0) is the image's bottom-left, as in the content.
    std::vector<uint8_t> flipped(_image.pixels.size());
    size_t row = size_t(_image.width) * 4;
    // With height 4, row 0 of the copy takes row 3 of the image.
    for (int y = 0; y < _image.height; ++y)
        std::copy_n(&_image.pixels[size_t(_image.height - 1 - y) * row], row, &flipped[size_t(y) * row]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _image.width, _image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    bool linear = filter == TextureFilter::Linear;
    // Has to follow glTexImage2D, since the smaller levels are computed from the pixels just
    // uploaded.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Shrunk pictures are filtered within the nearest of their halvings, not across two: sprites and
    // icons keep their size on screen, so the one halving is the right one, and a software
    // rasteriser pays for every texel it reads.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    _dirty = false;
    return _handle;
}

} // namespace es
