// mixdown: renders the sound of a traced run offline and reports its peaks before and after the
// game's output limiter, to check the channel gains' headroom.
//
//   mixdown TRACE [--assets DIR] [--sounds DIR] [--wav FILE] [--tail SECONDS] [--gain CHANNEL=VOLUME]...
//
// TRACE is a runner trace (`tarvelo --headless ... --trace TRACE`): each `<frame> sound <channel>
// <clip>` line starts that clip at frame/60 s. The gains are the scene data's own: every
// AudioSource under DIR/scenes and DIR/templates gives its channel (its object's name when the
// channel is empty) a volume and a loop flag; they are rounded to SDL_mixer's 128 steps as the
// device mixer does. Clips mix as the device mixes them: 44100 Hz stereo floats, mono clips on
// both sides, summed without clamping; then engine::Limiter, the class the game runs on its
// output. A clip plays to its end; a looping clip (clips.txt says "loop") started on a looping
// channel repeats until another looping clip starts there (the trace does not say which starts
// were one-shots), and scene changes stop nothing, so the mix is an upper bound of what overlaps.
// --gain tries another volume for a channel; --wav writes the limited mix (16-bit stereo).
// Besides the loudest sample it reports how loud a typical second is: the median and the 90th
// percentile of the peaks of each second that has sound.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Limiter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr size_t kBlock = 1024;

struct Channel {
    float gain = 1.0f;
    bool loop = false;
    std::string from;  // the file that set it
};

struct Clip {
    std::vector<float> left, right;
    bool loops = false;
};

struct Voice {
    const Clip* clip = nullptr;
    std::string what;  // "<channel> <clip>"
    float gain = 1.0f;
    size_t start = 0;  // in frames of the mix
    size_t end = 0;    // exclusive
    bool loop = false;
};

uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

/// A 16-bit PCM WAV file at 44100 Hz, mono or stereo, as the sound tool writes them.
bool ReadWav(const fs::path& path, Clip& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return (error = "not a WAV file", false);
    int channels = 0, bits = 0, rate = 0, format = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const size_t size = std::min<size_t>(U32(&bytes[at + 4]), bytes.size() - at - 8);
        const unsigned char* body = &bytes[at + 8];
        if (id == "fmt " && size >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
        } else if (id == "data") {
            if (format != 1 || bits != 16 || rate != kRate || (channels != 1 && channels != 2)) {
                return (error = "not 16-bit PCM at 44100 Hz, mono or stereo", false);
            }
            const size_t frames = size / (2 * static_cast<size_t>(channels));
            out.left.resize(frames);
            out.right.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                const unsigned char* s = body + f * 2 * static_cast<size_t>(channels);
                out.left[f] = static_cast<float>(static_cast<int16_t>(U16(s))) / 32768.0f;
                out.right[f] = channels == 2 ? static_cast<float>(static_cast<int16_t>(U16(s + 2))) / 32768.0f : out.left[f];
            }
            return true;
        }
        at += 8 + size + (size & 1u);
    }
    return (error = "no sound data", false);
}

/// Every AudioSource in the object and its children.
void CollectSources(const nlohmann::json& object, const std::string& file, std::map<std::string, Channel>& channels,
                    std::string& error) {
    if (!object.is_object()) return;
    for (const auto& c : object.value("components", nlohmann::json::array())) {
        if (!c.is_object() || c.value("type", "") != "AudioSource") continue;
        std::string name = c.value("channel", "");
        if (name.empty()) name = object.value("name", "");
        const Channel seen{c.value("volume", 1.0f), c.value("loop", false), file};
        auto [it, added] = channels.emplace(name, seen);
        if (!added && (it->second.gain != seen.gain || it->second.loop != seen.loop) && error.empty()) {
            error = "the channel \"" + name + "\" has other settings in " + file + " than in " + it->second.from;
        }
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) CollectSources(child, file, channels, error);
}

bool ReadGains(const fs::path& assets, std::map<std::string, Channel>& channels, std::string& error) {
    for (const char* folder : {"scenes", "templates"}) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(assets / folder)) {
            if (e.path().extension() == ".json") files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            if (doc.is_discarded()) return (error = file.string() + ": not JSON", false);
            const std::string rel = fs::relative(file, assets).string();
            if (doc.contains("objects")) {
                for (const auto& o : doc["objects"]) CollectSources(o, rel, channels, error);
            } else {
                CollectSources(doc, rel, channels, error);
            }
            if (!error.empty()) return false;
        }
    }
    return true;
}

/// SDL_mixer's volume steps: the device mixer sets lround(volume * 128) of 128.
float DeviceGain(float volume) { return static_cast<float>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 128.0f)) / 128.0f; }

std::string Db(float level) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dBFS", level > 0.0f ? 20.0 * std::log10(level) : -INFINITY);
    return text;
}

class WavOut {
public:
    bool Open(const std::string& path) {
        out_.open(path, std::ios::binary | std::ios::trunc);
        out_.write(std::string(44, '\0').data(), 44);  // the header, written at the end
        return static_cast<bool>(out_);
    }
    void Write(const float* samples, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const auto v = static_cast<int16_t>(std::clamp(samples[i] * 32768.0f, -32768.0f, 32767.0f));
            out_.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8 & 0xFF));
        }
        bytes_ += count * 2;
    }
    bool Close() {
        if (!out_.is_open()) return true;
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out_.put(static_cast<char>(v >> 8 * i & 0xFF)); };
        auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out_.put(static_cast<char>(v >> 8 * i & 0xFF)); };
        out_.seekp(0);
        out_ << "RIFF";
        u32(static_cast<uint32_t>(36 + bytes_));
        out_ << "WAVEfmt ";
        u32(16);
        u16(1);
        u16(2);
        u32(kRate);
        u32(kRate * 4);
        u16(4);
        u16(16);
        out_ << "data";
        u32(static_cast<uint32_t>(bytes_));
        out_.close();
        return !out_.fail();
    }

private:
    std::ofstream out_;
    size_t bytes_ = 0;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: mixdown TRACE [--assets DIR] [--sounds DIR] [--wav FILE] [--tail SECONDS] [--gain CHANNEL=VOLUME]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tracePath, wavPath;
    fs::path assets = TARVELO_ASSET_DIR;
    // The clips' WAV masters (the game plays them encoded as Ogg Vorbis from generated/sounds).
    fs::path sounds = TARVELO_SOUND_MASTERS_DIR;
    double tail = 2.0;
    std::vector<std::pair<std::string, float>> tried;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) assets = argv[++i];
        else if (arg == "--sounds" && hasValue) sounds = argv[++i];
        else if (arg == "--wav" && hasValue) wavPath = argv[++i];
        else if (arg == "--tail" && hasValue) tail = std::atof(argv[++i]);
        else if (arg == "--gain" && hasValue) {
            const std::string v = argv[++i];
            const size_t eq = v.find('=');
            if (eq == std::string::npos) return Usage();
            tried.emplace_back(v.substr(0, eq), static_cast<float>(std::atof(v.c_str() + eq + 1)));
        }
        else if (arg.rfind("--", 0) != 0 && tracePath.empty()) tracePath = arg;
        else return Usage();
    }
    if (tracePath.empty()) return Usage();

    std::string error;
    std::map<std::string, Channel> channels;
    if (!ReadGains(assets, channels, error)) {
        std::fprintf(stderr, "mixdown: %s\n", error.c_str());
        return 1;
    }
    for (const auto& [name, gain] : tried) {
        if (channels.count(name) == 0) {
            std::fprintf(stderr, "mixdown: --gain: no channel \"%s\" in the scene data\n", name.c_str());
            return 1;
        }
        channels[name].gain = gain;
    }
    std::map<std::string, bool> loopClips;  // clips.txt: "<Name> <seconds> <loop|once>"
    {
        std::ifstream list(sounds / "clips.txt");
        std::string name, kind;
        double seconds = 0.0;
        while (list >> name >> seconds >> kind) loopClips[name] = kind == "loop";
    }

    std::ifstream trace(tracePath);
    if (!trace) {
        std::fprintf(stderr, "mixdown: cannot read %s\n", tracePath.c_str());
        return 1;
    }
    std::map<std::string, std::unique_ptr<Clip>> clips;
    std::vector<Voice> voices;
    std::map<std::string, size_t> loopOn;  // the looping voice of a channel
    int64_t lastFrame = 0;
    size_t starts = 0;
    std::string line;
    while (std::getline(trace, line)) {
        std::istringstream ls(line);
        int64_t frame = 0;
        std::string kind, channel, clipName;
        if (!(ls >> frame >> kind)) continue;
        lastFrame = std::max(lastFrame, frame);
        if (kind != "sound" || !(ls >> channel >> clipName)) continue;
        auto& clip = clips[clipName];
        if (!clip) {
            clip = std::make_unique<Clip>();
            if (!ReadWav(sounds / (clipName + ".wav"), *clip, error)) {
                std::fprintf(stderr, "mixdown: %s: %s\n", (sounds / (clipName + ".wav")).c_str(), error.c_str());
                return 1;
            }
            clip->loops = loopClips[clipName];
        }
        const auto ch = channels.find(channel);
        if (ch == channels.end()) {
            std::fprintf(stderr, "mixdown: %s: no AudioSource in the scene data plays on the channel \"%s\"\n", line.c_str(),
                         channel.c_str());
            return 1;
        }
        Voice v;
        v.clip = clip.get();
        v.what = channel + " " + clipName;
        v.gain = DeviceGain(ch->second.gain);
        v.start = static_cast<size_t>(std::llround(static_cast<double>(frame) * kFrameSeconds * kRate));
        v.loop = clip->loops && ch->second.loop;
        v.end = v.loop ? SIZE_MAX : v.start + clip->left.size();
        if (v.loop) {
            if (auto it = loopOn.find(channel); it != loopOn.end()) voices[it->second].end = v.start;
            loopOn[channel] = voices.size();
        }
        voices.push_back(v);
        ++starts;
    }
    const size_t total = static_cast<size_t>((static_cast<double>(lastFrame) * kFrameSeconds + tail) * kRate);

    std::printf("mixdown: %zu sounds over %.1f s from %s\n", starts, static_cast<double>(total) / kRate, tracePath.c_str());
    std::printf("gains (scene data, in SDL_mixer's steps):");
    for (const auto& [name, c] : channels) std::printf(" %s %.3f%s", name.c_str(), DeviceGain(c.gain), c.loop ? " (loops)" : "");
    std::printf("\n");

    engine::Limiter limiter(kRate, 2);
    WavOut wav;
    if (!wavPath.empty() && !wav.Open(wavPath)) {
        std::fprintf(stderr, "mixdown: cannot write %s\n", wavPath.c_str());
        return 1;
    }
    float before = 0.0f, after = 0.0f;
    size_t loudestAt = 0, overFull = 0, overCeiling = 0, limitedBlocks = 0, blocks = 0;
    std::vector<float> block(kBlock * 2);
    std::vector<float> secondPeaks(total / kRate + 1, 0.0f);
    for (size_t at = 0; at < total; at += kBlock) {
        const size_t n = std::min(kBlock, total - at);
        std::fill(block.begin(), block.end(), 0.0f);
        for (const Voice& v : voices) {
            if (v.end <= at || v.start >= at + n) continue;
            const size_t length = v.clip->left.size();
            for (size_t f = std::max(at, v.start); f < std::min(at + n, v.end); ++f) {
                const size_t i = (f - v.start) % length;
                block[2 * (f - at)] += v.clip->left[i] * v.gain;
                block[2 * (f - at) + 1] += v.clip->right[i] * v.gain;
            }
        }
        for (size_t i = 0; i < 2 * n; ++i) {
            const float s = std::fabs(block[i]);
            if (s > before) {
                before = s;
                loudestAt = at + i / 2;
            }
            float& second = secondPeaks[(at + i / 2) / kRate];
            second = std::max(second, s);
            overFull += s > 1.0f;
            overCeiling += s > limiter.Ceiling();
        }
        limiter.Process(block.data(), n);
        ++blocks;
        limitedBlocks += limiter.Gain() < 1.0f;
        for (size_t i = 0; i < 2 * n; ++i) after = std::max(after, std::fabs(block[i]));
        if (!wavPath.empty()) wav.Write(block.data(), 2 * n);
    }
    if (!wav.Close()) {
        std::fprintf(stderr, "mixdown: cannot write %s\n", wavPath.c_str());
        return 1;
    }
    secondPeaks.erase(std::remove(secondPeaks.begin(), secondPeaks.end(), 0.0f), secondPeaks.end());
    std::sort(secondPeaks.begin(), secondPeaks.end());
    if (!secondPeaks.empty()) {
        std::printf("peak of a second before the limiter: median %s, 90th percentile %s\n",
                    Db(secondPeaks[secondPeaks.size() / 2]).c_str(), Db(secondPeaks[secondPeaks.size() * 9 / 10]).c_str());
    }
    std::printf("peak before the limiter: %s (%.3f) at %.2f s; %zu samples over full scale, %zu over the ceiling\n",
                Db(before).c_str(), before, static_cast<double>(loudestAt) / kRate, overFull, overCeiling);
    std::printf("peak after the limiter:  %s (%.3f); the limiter was reducing at the end of %zu of %zu buffers\n",
                Db(after).c_str(), after, limitedBlocks, blocks);
    std::printf("sounding at the loudest moment:");
    for (const Voice& v : voices) {
        if (v.start <= loudestAt && loudestAt < v.end) {
            std::printf(" %s (from %.2f s)", v.what.c_str(), static_cast<double>(v.start) / kRate);
        }
    }
    std::printf("\n");
    return 0;
}
