/*
 * Turns resource paths into shared textures and fonts, both for code and for fields read from
 * JSON. Either way the path goes to Resources, which calls LoadAsset on one of the two wrappers
 * below to read the file. The ui functions give back null when a load fails, while the codecs
 * catch the ContentError and report it as a failure of the field being read.
 */
#include "engine/ui/UiAssets.h"

#include "engine/ui/UiReflect.h"

#include <fstream>
#include <iterator>

namespace es {
namespace {

// Resources caches assets by type and path; these carry the render module's objects.
class TextureFile : public Asset {
public:
    static constexpr const char* EXTENSION = ".png";
    static std::shared_ptr<TextureFile> LoadAsset(const std::string& file, const std::string&) {
        // The header now; the pixels when the texture is first drawn.
        std::string error;
        auto texture = Texture::TryLoad(file, &error);
        if (!texture) throw ContentError(file, "", error);
        auto a = std::make_shared<TextureFile>();
        a->texture = std::move(texture);
        return a;
    }
    TexturePtr texture;
};

class FontFile : public Asset {
public:
    static constexpr const char* EXTENSION = ".ttf";
    static std::shared_ptr<FontFile> LoadAsset(const std::string& file, const std::string& resourcePath) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw ContentError(file, "", "a readable file");
        // The parentheses around the first iterator keep this from being parsed as a function
        // declaration.
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto font = Font::FromMemory(std::move(bytes), resourcePath);
        if (!font) throw ContentError(file, "", "a TrueType font");
        auto a = std::make_shared<FontFile>();
        a->font = std::move(font);
        return a;
    }
    FontPtr font;
};

} // namespace

TexturePtr ui::LoadTexture(std::string_view resourcePath) {
    auto a = Resources::Load<TextureFile>(resourcePath);
    return a ? a->texture : nullptr;
}

FontPtr ui::LoadFont(std::string_view resourcePath) {
    auto a = Resources::Load<FontFile>(resourcePath);
    return a ? a->font : nullptr;
}

// A JSON null is a valid value and clears the field.
void Codec<TexturePtr>::Load(TexturePtr& f, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        f = nullptr;
        return;
    }
    // The catch below handles only ContentError, so the value's type is checked before it is read
    // as a string.
    if (!j.is_string()) c.Fail("a texture's resource path");
    try {
        // LoadOrThrow rather than ui::LoadTexture, because the exception carries the reason into
        // the message and a null pointer would not.
        f = Resources::LoadOrThrow<TextureFile>(j.get<std::string>())->texture;
    } catch (const ContentError& e) {
        c.Fail(std::string("a loadable .png texture (") + e.what() + ")");
    }
}

void Codec<FontPtr>::Load(FontPtr& f, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        f = nullptr;
        return;
    }
    if (!j.is_string()) c.Fail("a font's resource path");
    try {
        f = Resources::LoadOrThrow<FontFile>(j.get<std::string>())->font;
    } catch (const ContentError& e) {
        c.Fail(std::string("a loadable .ttf font (") + e.what() + ")");
    }
}

} // namespace es
