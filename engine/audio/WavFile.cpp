/*
 * Turns the bytes of a RIFF/WAVE file into a WavFile, or refuses it through Fail with a reason.
 * Parse checks the two tags, then walks the chunks, reading the format fields with U16 and U32 and
 * only noting where the sample data lies. The walk ends once it has both a format and a data
 * chunk, or when the bytes run out. The samples are copied last, cut to whole frames, so a WavFile
 * that comes back has a checked format and at least one frame.
 */
#include "engine/audio/WavFile.h"

#include <cstring>

namespace es {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// The rest of KSDATAFORMAT_SUBTYPE_PCM after its leading format tag.
constexpr std::uint8_t PCM_GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr int MAX_FREQUENCY = 384000;

// WAVE numbers are little-endian. Building them byte by byte works at any alignment and on any
// host: 0x44 0xAC gives 68 + 172 * 256 = 44100.
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

std::optional<WavFile> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

} // namespace

// A default WavFile has a frame size of 0 and gives 0 here instead of dividing by it. For 16-bit
// stereo a frame is 4 bytes, so 1000 bytes are 250 frames.
int WavFile::FrameCount() const {
    int frameBytes = channels * bitsPerSample / 8;
    return frameBytes > 0 ? int(samples.size() / size_t(frameBytes)) : 0;
}

float WavFile::LengthSeconds() const {
    return frequency > 0 ? float(FrameCount()) / float(frequency) : 0.0f;
}

std::optional<WavFile> WavFile::Parse(std::span<const std::uint8_t> bytes, std::string* error) {
    const size_t size = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (size < 12)
        return Fail(error, "file is too short for a RIFF header (" + std::to_string(size) + " bytes)");
    if (std::memcmp(b, "RIFF", 4) != 0) return Fail(error, "not a RIFF file (no 'RIFF' tag)");
    if (std::memcmp(b + 8, "WAVE", 4) != 0) return Fail(error, "RIFF file is not WAVE (no 'WAVE' tag)");
    // The RIFF size counts everything after its own field; some writers leave it too large or zero
    // while streaming, so only the chunks themselves are held to the real file size.
    WavFile wav;
    bool haveFormat = false;
    bool haveData = false;
    size_t dataOffset = 0, dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = b + pos;
        const std::uint32_t chunkSize = U32(chunk + 4);
        const size_t body = pos + 8;
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        // The loop condition keeps body within size, so this subtraction cannot wrap, whereas body
        // + chunkSize could where size_t is 32 bits. Past this check, the chunk's claimed bytes
        // are known to lie inside the buffer.
        if (chunkSize > size - body)
            return Fail(error, "chunk '" + id + "' at byte " + std::to_string(pos) + " claims " +
                                   std::to_string(chunkSize) + " bytes but only " +
                                   std::to_string(size - body) + " remain in the file");
        if (id == "fmt ") {
            if (haveFormat) return Fail(error, "file has two 'fmt ' chunks");
            if (chunkSize < 16)
                return Fail(error,
                            "'fmt ' chunk is " + std::to_string(chunkSize) + " bytes, needs at least 16");
            const std::uint8_t* f = b + body;
            std::uint16_t tag = U16(f);
            const int channels = U16(f + 2);
            const std::uint32_t frequency = U32(f + 4);
            const int blockAlign = U16(f + 12);
            const int bits = U16(f + 14);
            if (tag == FORMAT_EXTENSIBLE) {
                // The 16 common bytes, a 2-byte length and a 22-byte extension make 40. The
                // sub-format starts at 24, after that length and 6 more bytes of the extension.
                if (chunkSize < 40 || U16(f + 16) < 22)
                    return Fail(error, "extensible 'fmt ' chunk is too short for its sub-format");
                const std::uint8_t* guid = f + 24;
                if (U16(guid) != FORMAT_PCM ||
                    std::memcmp(guid + 2, PCM_GUID_TAIL, sizeof PCM_GUID_TAIL) != 0)
                    return Fail(error,
                                "extensible sub-format is not PCM (only uncompressed PCM is supported)");
                tag = FORMAT_PCM;
            }
            if (tag != FORMAT_PCM)
                return Fail(error, "format tag " + std::to_string(tag) +
                                       " is not PCM (only uncompressed PCM is supported)");
            if (channels == 0) return Fail(error, "format has zero channels");
            if (channels > 2)
                return Fail(error, "format has " + std::to_string(channels) +
                                       " channels, only mono and stereo are supported");
            if (bits != 8 && bits != 16)
                return Fail(error, std::to_string(bits) + " bits per sample, only 8 and 16 are supported");
            if (frequency == 0 || frequency > std::uint32_t(MAX_FREQUENCY))
                return Fail(error, "sample rate " + std::to_string(frequency) + " Hz is outside 1.." +
                                       std::to_string(MAX_FREQUENCY));
            // A frame must be packed without padding, since FrameCount and the trimming below work
            // from channels and bits alone: 16-bit stereo needs 4.
            if (blockAlign != channels * bits / 8)
                return Fail(error, "block align " + std::to_string(blockAlign) + " does not match " +
                                       std::to_string(channels) + " channels of " + std::to_string(bits) +
                                       " bits");
            wav.channels = channels;
            wav.frequency = int(frequency);
            wav.bitsPerSample = bits;
            haveFormat = true;
        } else if (id == "data") {
            // Only noted, because a data chunk may come before the format that says how to cut it.
            dataOffset = body;
            dataSize = chunkSize;
            haveData = true;
        }
        // Whatever follows (tags, cue points, a writer's junk) is not needed to play the sound.
        if (haveFormat && haveData) break;
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        const size_t next = body + chunkSize + (chunkSize & 1u);
        // A 5-byte chunk with its body at 20 ends at 25, and the next header is at 26.
        if (next >= size) break;
        pos = next;
    }
    if (!haveFormat) return Fail(error, "no 'fmt ' chunk");
    if (!haveData) return Fail(error, "no 'data' chunk");
    // Cannot be zero: the format checks leave 1, 2 or 4, so the remainder below is defined. With
    // 4-byte frames, 1002 data bytes keep 1000.
    const size_t frameBytes = size_t(wav.channels * wav.bitsPerSample / 8);
    const size_t usable = dataSize - dataSize % frameBytes;
    if (usable == 0) return Fail(error, "'data' chunk holds no whole sample frame");
    wav.samples.assign(b + dataOffset, b + dataOffset + usable);
    return wav;
}

} // namespace es
