// A 2D texture: pixels on the CPU (kept, so headless runs and tests can read them) and, once the
// renderer first uses it, on the GPU. A texture loaded from a file reads only the file's header at
// load; its pixels are decoded when first asked for (image(), the GPU upload), so a headless run
// that draws nothing decodes nothing.
#pragma once

#include "engine/content/Asset.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>

namespace es {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };

class Texture : public Asset {
public:
    static constexpr const char* EXTENSION = ".png";
    // Resources loader: a broken PNG is reported once and gives the magenta fallback.
    static std::shared_ptr<Texture> LoadAsset(const std::string& file, const std::string& resourcePath);
    // Resources::Load, or the magenta fallback (reported once) when the resource is missing.
    static std::shared_ptr<Texture> LoadResource(const std::string& resourcePath);

    Texture() = default;
    explicit Texture(Image image, TextureFilter filter = TextureFilter::Linear,
                     TextureWrap wrap = TextureWrap::Repeat);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads a PNG. A missing or broken file is reported once per path and gives the magenta fallback,
    // so the mistake shows on screen (a file whose pixels fail to decode later turns magenta then).
    static std::shared_ptr<Texture> Load(const std::string& path);
    // As Load, but a missing or broken file gives null and `error`.
    static std::shared_ptr<Texture> TryLoad(const std::string& path, std::string* error);
    // Shared 2×2 textures: white (the default _MainTex), magenta (missing texture).
    static std::shared_ptr<Texture> White();
    static std::shared_ptr<Texture> Magenta();

    int width() const { return _image.width; }
    int height() const { return _image.height; }
    const Image& image() const {
        if (_pendingDecode) Decode();
        return _image;
    }
    // False until the pixels of a loaded file were decoded.
    bool IsDecoded() const { return !_pendingDecode; }
    // Replaces the pixels; the GPU copy is refreshed on next use.
    void SetImage(Image image);
    const std::string& path() const { return _path; }
    bool IsFallback() const {
        if (_pendingDecode) Decode();
        return _fallback;
    }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;

    // GPU handle, uploading on first call; 0 without a GL context. Used by the renderer.
    unsigned GpuHandle() const;

private:
    void Release() const;
    void Decode() const;
    mutable Image _image; // size only while _pendingDecode
    std::string _path;
    mutable bool _fallback = false;
    mutable bool _pendingDecode = false;
    mutable unsigned _handle = 0;
    mutable unsigned _generation = 0;
    mutable bool _dirty = true;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace es
