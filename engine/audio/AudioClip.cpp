#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>

#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Clips() {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct WavInfo {
    int rate = 0;
    int channels = 0;
    uint64_t frames = 0;
};

/// Reads the format and the data size of a RIFF WAVE file, without its samples.
bool ReadWavHeader(const std::string& path, WavInfo& out, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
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
            out.rate = static_cast<int>(U32(fmt + 4));
            blockAlign = U16(fmt + 12);
            bits = U16(fmt + 14);
            if (format == 0xFFFE && size >= 40) {  // extensible: the real format is in the sub-format
                unsigned char ext[26] = {};
                if (in.read(reinterpret_cast<char*>(ext), sizeof(ext))) format = U16(ext + 8);
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return (reason = "the sound data comes before its format", false);
            if (format != 1 && format != 3) return (reason = "not PCM sound (format " + std::to_string(format) + ")", false);
            if (out.channels < 1 || out.channels > 8 || out.rate < 1000 || out.rate > 384000 ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32) || blockAlign != out.channels * bits / 8) {
                return (reason = "an unsupported sound format", false);
            }
            const std::streamoff available = fileSize - body;
            const uint64_t bytes = std::min<uint64_t>(size, available > 0 ? static_cast<uint64_t>(available) : 0);
            out.frames = bytes / static_cast<uint64_t>(blockAlign);
            return true;
        }
        at = body + static_cast<std::streamoff>(size) + (size & 1u);
    }
    return (reason = haveFormat ? "no sound data" : "no format chunk", false);
}

}  // namespace

const AudioClip* AudioClip::Find(std::string_view name, std::string& error) {
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos) {
        error = "bad sound clip name \"" + std::string(name) + "\"";
        return nullptr;
    }
    const std::string path = SceneLoader::GeneratedPath("sounds/" + std::string(name) + ".wav");
    auto& clips = Clips();
    if (auto it = clips.find(path); it != clips.end()) return it->second.get();
    WavInfo info;
    std::string reason;
    if (!ReadWavHeader(path, info, reason)) {
        error = "no sound clip \"" + std::string(name) + "\" (" + path + ": " + reason + ")";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = std::string(name);
    clip->path_ = path;
    clip->sampleRate_ = info.rate;
    clip->channels_ = info.channels;
    clip->length_ = static_cast<double>(info.frames) / static_cast<double>(info.rate);
    const AudioClip* raw = clip.get();
    clips.emplace(path, std::move(clip));
    return raw;
}

}  // namespace engine
