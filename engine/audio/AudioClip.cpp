/*
 * Finds sound clips by name and works out their rate, channels and length from the file headers
 * alone. AudioClip::Find checks the name, picks the Ogg or the WAV path, and looks in the map that
 * Clips holds. On a miss, the matching header reader fills a WavInfo, from which the kept clip is
 * built. A failed read leaves nothing in the map, so the next call for that name tries the file
 * again.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

// Keyed by full path. The map owns the clips and never drops one, so the raw pointers Find gives
// out stay good until the program's static objects are destroyed.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Clips() {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

// Puts the bytes together lowest first, whatever the machine's own byte order: 44 AC 00 00 (hex)
// gives 44100. The casts come before the shifts so that a high top byte does not shift into the
// sign of an int.
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Filled by both readers, Ogg as well as WAV. A frame is one sample for every channel, so frames
// divided by rate gives seconds.
struct WavInfo {
    int rate = 0;
    int channels = 0;
    uint64_t frames = 0;
};

/// Reads the format and the data size of a RIFF WAVE file, without its samples.
bool ReadWavHeader(const std::string& path, WavInfo& out, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    // The comma expression sets the reason and yields false, the pattern for each refusal in both
    // readers.
    if (!in) return (reason = "cannot read the file", false);
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0, std::ios::beg);
    unsigned char head[12] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof(head)) || std::string_view(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(head) + 8, 4) != "WAVE") {
        return (reason = "not a WAV file", false);
    }
    bool haveFormat = false;
    int format = 0;
    int bits = 0;
    int blockAlign = 0;
    std::streamoff at = 12;
    // Walks the chunks by their stated sizes, seeking afresh each time, so it doesn't matter how
    // much of a chunk was read. Each pass moves on by at least the 8 header bytes, so even an
    // empty chunk cannot stall the loop.
    while (at + 8 <= fileSize) {
        unsigned char chunk[8] = {};
        in.seekg(at);
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof(chunk))) break;
        const std::string_view id(reinterpret_cast<char*>(chunk), 4);
        const uint32_t size = U32(chunk + 4);
        const std::streamoff body = at + 8;
        if (id == "fmt ") {
            unsigned char fmt[16] = {};
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), sizeof(fmt))) return (reason = "a broken format chunk", false);
            format = U16(fmt);
            out.channels = U16(fmt + 2);
            // A rate too large for int turns negative here and is refused by the range check at
            // the data chunk.
            out.rate = static_cast<int>(U32(fmt + 4));
            blockAlign = U16(fmt + 12);
            bits = U16(fmt + 14);
            if (format == 0xFFFE && size >= 40) {  // extensible: the real format is in the sub-format
                unsigned char ext[26] = {};
                // The first 16 bytes of the chunk are already read, so offset 8 here is offset 24
                // of the chunk, where the sub-format begins.
                if (in.read(reinterpret_cast<char*>(ext), sizeof(ext))) format = U16(ext + 8);
            }
            haveFormat = true;
        } else if (id == "data") {
            // The format must be known by now, because the frame count is derived from blockAlign.
            if (!haveFormat) return (reason = "the sound data comes before its format", false);
            if (format != 1 && format != 3) return (reason = "not PCM sound (format " + std::to_string(format) + ")", false);
            // Requiring blockAlign to match, for instance 4 for 2 channels of 16 bits, also keeps
            // the division below from being by zero.
            if (out.channels < 1 || out.channels > 8 || out.rate < 1000 || out.rate > 384000 ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32) || blockAlign != out.channels * bits / 8) {
                return (reason = "an unsupported sound format", false);
            }
            const std::streamoff available = fileSize - body;
            // The stated size is cut to what the file really holds, so a truncated file gets the
            // length of its remaining sound. With blockAlign 4, 176400 bytes make 44100 frames.
            const uint64_t bytes = std::min<uint64_t>(size, available > 0 ? static_cast<uint64_t>(available) : 0);
            out.frames = bytes / static_cast<uint64_t>(blockAlign);
            return true;
        }
        // Chunks are padded to an even length: a body at 100 with size 5 puts the next chunk at
        // 106.
        at = body + static_cast<std::streamoff>(size) + (size & 1u);
    }
    return (reason = haveFormat ? "no sound data" : "no format chunk", false);
}

uint64_t U64(const unsigned char* p) { return static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32; }

/// Reads the format of an Ogg Vorbis file from its identification header and its length from
/// the granule position (the frame count) of its last page, without decoding anything.
bool ReadOggHeader(const std::string& path, WavInfo& out, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return (reason = "cannot read the file", false);
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0, std::ios::beg);
    // The first page: a 27-byte header, its segment table, then the identification packet.
    unsigned char head[27 + 255 + 16] = {};
    // Reads at most the buffer, which fits the longest segment table plus 16 packet bytes; a
    // shorter file is read whole.
    if (fileSize < 27 || !in.read(reinterpret_cast<char*>(head), std::min<std::streamoff>(fileSize, sizeof(head))) ||
        std::string_view(reinterpret_cast<char*>(head), 4) != "OggS") {
        return (reason = "not an Ogg file", false);
    }
    // Byte 26 counts the segment table's entries, one byte each, so a single entry puts the packet
    // at 28.
    const size_t packet = 27 + head[26];
    if (static_cast<std::streamoff>(packet + 16) > fileSize ||
        std::string_view(reinterpret_cast<char*>(head) + packet, 7) != "\x01vorbis") {
        return (reason = "not an Ogg Vorbis stream", false);
    }
    out.channels = head[packet + 11];
    out.rate = static_cast<int>(U32(head + packet + 12));
    if (out.channels < 1 || out.channels > 8 || out.rate < 1000 || out.rate > 384000) {
        return (reason = "an unsupported sound format", false);
    }
    // The last page's granule position, searched for in the file's tail (a page is under 64 KiB).
    const std::streamoff tailSize = std::min<std::streamoff>(fileSize, 65536 + 27);
    std::string tail(static_cast<size_t>(tailSize), '\0');
    in.seekg(fileSize - tailSize);
    if (!in.read(tail.data(), tailSize)) return (reason = "cannot read the file", false);
    // Searches backwards so the last usable page wins. The test for 0 matters: at - 1 would wrap
    // around to npos and start the search from the end again.
    for (size_t at = tail.rfind("OggS"); at != std::string::npos; at = at == 0 ? std::string::npos : tail.rfind("OggS", at - 1)) {
        // Too close to the end to hold a whole page header, so an earlier match is tried.
        if (at + 27 > tail.size()) continue;
        const uint64_t granule = U64(reinterpret_cast<const unsigned char*>(tail.data()) + at + 6);
        if (granule == ~uint64_t{0}) continue;  // a page on which no packet ends
        out.frames = granule;
        return true;
    }
    return (reason = "no end of stream", false);
}

}  // namespace

const AudioClip* AudioClip::Find(std::string_view name, std::string& error) {
    // Refusing separators and ".." keeps the lookup inside the sounds folder; this runs before any
    // path is built.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos) {
        error = "bad sound clip name \"" + std::string(name) + "\"";
        return nullptr;
    }
    // The game's clips are Ogg Vorbis; a WAV file of the name is read where no Ogg file is.
    const std::string ogg = SceneLoader::GeneratedPath("sounds/" + std::string(name) + ".ogg");
    // With an error code, exists reports trouble as false rather than throwing, and the WAV path
    // is tried.
    std::error_code ec;
    const bool isOgg = std::filesystem::exists(ogg, ec);
    const std::string path = isOgg ? ogg : SceneLoader::GeneratedPath("sounds/" + std::string(name) + ".wav");
    auto& clips = Clips();
    if (auto it = clips.find(path); it != clips.end()) return it->second.get();
    WavInfo info;
    std::string reason;
    if (!(isOgg ? ReadOggHeader(path, info, reason) : ReadWavHeader(path, info, reason))) {
        error = "no sound clip \"" + std::string(name) + "\" (" + path + ": " + reason + ")";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = std::string(name);
    clip->path_ = path;
    clip->sampleRate_ = info.rate;
    clip->channels_ = info.channels;
    // 96000 frames at 48000 give 2.0 seconds. Both readers refuse rates under 1000, so the divisor
    // is never zero.
    clip->length_ = static_cast<double>(info.frames) / static_cast<double>(info.rate);
    const AudioClip* raw = clip.get();
    clips.emplace(path, std::move(clip));
    return raw;
}

}  // namespace engine
