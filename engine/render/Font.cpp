/*
 * Bakes a TrueType font into one texture of glyphs at a fixed size and measures UTF-8 text against
 * it. The load functions end in FromMemory() for the baking, or in Default() when a font cannot be
 * had. Measuring decodes text with NextCodePoint(), looks up each glyph and scales its advance
 * from BAKE_SIZE to the wanted size. Default() keeps its font cached until the default path
 * changes.
 */
#include "engine/render/Font.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/ReportOnce.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

namespace es {

namespace {
// Pixels per side. The coverage buffer takes 1 MiB and the RGBA copy made from it 4 MiB.
constexpr int ATLAS_SIZE = 1024;
std::string g_defaultPath; // empty: the shipped font under the resources root

constexpr std::string_view SHIPPED_FONT = "/Fonts/DejaVuSans-Bold.ttf";

std::string DefaultPath() {
    return g_defaultPath.empty() ? Resources::Root() + std::string(SHIPPED_FONT) : g_defaultPath;
}

// Whether `path` is what DefaultPath() gives now, without building that string: text asks for the
// default font every time it is measured or drawn.
bool IsDefaultPath(const std::string& path) {
    if (!g_defaultPath.empty()) return path == g_defaultPath;
    const std::string& root = Resources::Root();
    // With the length equal to both parts together, a matching start and end prove the whole path
    // equal. This must stay in step with DefaultPath().
    return path.size() == root.size() + SHIPPED_FONT.size() && path.starts_with(root) &&
           path.ends_with(SHIPPED_FONT);
}

// `ok` only says that the file opened. An empty file gives true and no bytes, which FromMemory()
// then rejects.
std::vector<unsigned char> ReadAll(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    if (!ok) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Needs i < s.size(), and moves `i` on by at least one byte, so loops over a text end. For "é" (C3
// A9) the lead byte gives extra = 1 and cp = 3, then 3 << 6 | 0x29 = 0xE9.
uint32_t Font::NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The number of continuation bytes the lead byte announces; -1 for a byte that cannot start a
    // sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    if (extra < 0 || i + size_t(extra) >= s.size()) {
        // A stray or cut-off sequence: one replacement for the lead byte and its continuations.
        ++i;
        while (i < s.size() && (byte(i) & 0xC0) == 0x80)
            ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + size_t(k));
        if ((cc & 0xC0) != 0x80) {
            // Stops on the offending byte so that it is decoded next: E2 41 42 gives U+FFFD, then
            // 'A', then 'B'.
            i += size_t(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += size_t(extra) + 1;
    return cp;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<unsigned char> ttf, const std::string& name) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return nullptr;
    auto font = std::make_shared<Font>();
    font->name = name;
    // Moving the vector keeps its heap buffer, so the pointer `info` holds into the bytes stays
    // valid for the metrics read below.
    font->_ttf = std::move(ttf);

    std::vector<unsigned char> alpha(size_t(ATLAS_SIZE) * ATLAS_SIZE);
    stbtt_packedchar ascii[95], latin[96];
    bool packed = false;
    // Tries 2x2 oversampling for smoother glyphs first; if they do not all fit in the atlas, packs
    // again without it.
    for (int over = 2; over >= 1 && !packed; --over) {
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), ATLAS_SIZE, ATLAS_SIZE, 0, 1, nullptr)) return nullptr;
        stbtt_PackSetOversampling(&pc, unsigned(over), unsigned(over));
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = BAKE_SIZE;
        // The two ranges cover 32..126 and 160..255. GlyphFor() subtracts the same starts to index
        // the tables, so change them together.
        ranges[0].first_unicode_codepoint_in_range = 32;
        ranges[0].num_chars = 95;
        ranges[0].chardata_for_range = ascii;
        ranges[1].font_size = BAKE_SIZE;
        ranges[1].first_unicode_codepoint_in_range = 160;
        ranges[1].num_chars = 96;
        ranges[1].chardata_for_range = latin;
        packed = stbtt_PackFontRanges(&pc, font->_ttf.data(), 0, ranges, 2) != 0;
        stbtt_PackEnd(&pc);
        if (!packed) std::fill(alpha.begin(), alpha.end(), 0);
    }
    if (!packed) return nullptr;

    auto convert = [&](const stbtt_packedchar* pcs, int count, std::vector<Glyph>& out) {
        out.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            // The pen restarts at zero for each glyph, which makes every quad relative to its own
            // pen position.
            float px = 0, py = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(pcs, ATLAS_SIZE, ATLAS_SIZE, i, &px, &py, &q, 0);
            Glyph& g = out[size_t(i)];
            // stb_truetype is y-down with the atlas's top row first; ours is y-up with v = 0 at the bottom.
            g.x0 = q.x0;
            g.x1 = q.x1;
            // Negating swaps top and bottom: stb's y0 = -35, y1 = 10 becomes y0 = -10, y1 = 35.
            // The v coordinates swap in the same way, so the glyph stays upright.
            g.y0 = -q.y1;
            g.y1 = -q.y0;
            g.u0 = q.s0;
            g.u1 = q.s1;
            g.v0 = 1.0f - q.t1;
            g.v1 = 1.0f - q.t0;
            g.advance = pcs[i].xadvance;
        }
    };
    convert(ascii, 95, font->_ascii);
    convert(latin, 96, font->_latin1);

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Scales font units so that ascent minus descent is BAKE_SIZE pixels; the line height adds the
    // font's line gap to that.
    float s = stbtt_ScaleForPixelHeight(&info, BAKE_SIZE);
    font->_ascent = float(ascent) * s;
    font->_descent = float(descent) * s;
    font->_lineHeight = float(ascent - descent + gap) * s;

    Image img;
    img.width = img.height = ATLAS_SIZE;
    img.pixels.resize(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        // White everywhere with the coverage in alpha, so multiplying by a text colour tints the
        // glyph and keeps its soft edges.
        img.pixels[i * 4 + 0] = img.pixels[i * 4 + 1] = img.pixels[i * 4 + 2] = 255;
        img.pixels[i * 4 + 3] = alpha[i];
    }
    font->_atlas = std::make_shared<Texture>(std::move(img), TextureFilter::Linear, TextureWrap::Clamp);
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    bool ok = false;
    std::vector<unsigned char> bytes = ReadAll(path, ok);
    if (ok) {
        if (auto f = FromMemory(std::move(bytes), path)) return f;
        ReportOnce("Font " + path + ": not a TrueType font stb_truetype can read; using the default font");
    } else {
        ReportOnce("Font " + path + ": cannot open; using the default font");
    }
    // Default() bakes through FromMemory(), not Load(), so a broken default font cannot recurse
    // here.
    auto def = Default();
    return def;
}

std::shared_ptr<Font> Font::LoadAsset(const std::string& file, const std::string&) {
    return Load(file);
}

std::shared_ptr<Font> Font::LoadResource(const std::string& resourcePath) {
    if (auto f = Resources::Load<Font>(resourcePath)) return f;
    ReportOnce("Font " + resourcePath + EXTENSION + " is missing under " + Resources::Root() +
               "; using the default font");
    return Default();
}

void Font::SetDefaultFontPath(const std::string& path) {
    g_defaultPath = path;
}

std::shared_ptr<Font> Font::Default() {
    static std::mutex m;
    static std::shared_ptr<Font> font;
    static std::string loadedFrom;
    std::lock_guard<std::mutex> lock(m);
    if (font && IsDefaultPath(loadedFrom)) return font;
    const std::string path = DefaultPath();
    bool ok = false;
    std::vector<unsigned char> bytes = ReadAll(path, ok);
    std::shared_ptr<Font> f = ok ? FromMemory(std::move(bytes), path) : nullptr;
    if (!f) {
        // No font at all: an empty one, so text draws nothing rather than failing everywhere.
        ReportOnce("Default font " + path + " is missing or unreadable; text will not show");
        f = std::make_shared<Font>();
        f->name = path;
        // Atlas() dereferences this pointer, so even a font without glyphs needs a texture.
        f->_atlas = Texture::White();
        f->_ascent = Font::BAKE_SIZE * 0.8f;
        f->_descent = -Font::BAKE_SIZE * 0.2f;
        f->_lineHeight = Font::BAKE_SIZE;
        f->_fallback = true;
    }
    font = f;
    loadedFrom = path;
    return font;
}

const Font::Glyph& Font::GlyphFor(uint32_t cp) const {
    if (cp >= 32 && cp < 127 && !_ascii.empty()) return _ascii[cp - 32];
    if (cp >= 160 && cp < 256 && !_latin1.empty()) return _latin1[cp - 160];
    if (!_ascii.empty()) return _ascii[size_t('?' - 32)];
    return _none;
}

// Sums advances without kerning. A '\n' in `line` would count as a '?', so Measure() splits the
// text first.
float Font::LineWidth(std::string_view line, float size) const {
    float w = 0;
    for (size_t i = 0; i < line.size();)
        w += GlyphFor(NextCodePoint(line, i)).advance;
    return w * size / BAKE_SIZE;
}

Vec2 Font::Measure(std::string_view text, float size) const {
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    // `<=` makes empty text one line and counts the empty line after a final '\n': "a\n" is two
    // lines high.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, LineWidth(text.substr(start, end - start), size));
        ++lines;
        start = end + 1;
    }
    return {widest, float(lines) * LineHeight(size)};
}

} // namespace es
