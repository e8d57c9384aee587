// sfxgen: renders every sound clip and music loop of the game into Ogg Vorbis files.
//
//   sfxgen OUTDIR [--wav DIR] [NAME...]   writes OUTDIR/<Name>.ogg for every clip (or the named
//                             ones) and OUTDIR/clips.txt: "<Name> <seconds> <loop|once>" a line;
//                             with --wav also DIR/<Name>.wav, the 16-bit PCM masters
//   sfxgen --list             prints the clip names, one a line

#include "Clips.h"
#include "OggWriter.h"
#include "WavWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

void usage(std::FILE* to)
{
    std::fprintf(to, "usage: sfxgen OUTDIR [--wav DIR] [NAME...]\n       sfxgen --list\n");
}

/// Vorbis quality by kind: the long stereo music at 0.2 (about 96 kbit/s), the short mono clips
/// at 0.4 (they are small whatever the rate, and transients want the bits).
float qualityFor(sfxgen::ClipKind kind)
{
    return kind == sfxgen::ClipKind::Music ? 0.2f : 0.4f;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace sfxgen;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        usage(stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        usage(stdout);
        return 0;
    }
    if (args[0] == "--list") {
        for (const ClipRecipe& clip : clipRecipes())
            std::printf("%.*s\n", static_cast<int>(clip.name.size()), clip.name.data());
        return 0;
    }

    const std::filesystem::path outDir(args[0]);
    std::filesystem::path wavDir;
    std::size_t firstName = 1;
    if (args.size() >= 2 && args[1] == "--wav") {
        if (args.size() < 3) {
            usage(stderr);
            return 2;
        }
        wavDir = args[2];
        firstName = 3;
    }
    std::vector<const ClipRecipe*> selected;
    if (args.size() == firstName) {
        for (const ClipRecipe& clip : clipRecipes())
            selected.push_back(&clip);
    } else {
        for (std::size_t i = firstName; i < args.size(); ++i) {
            const ClipRecipe* clip = findClip(args[i]);
            if (!clip) {
                std::fprintf(stderr, "sfxgen: no clip named '%.*s' (see --list)\n", static_cast<int>(args[i].size()),
                             args[i].data());
                return 2;
            }
            selected.push_back(clip);
        }
    }

    for (const std::filesystem::path& dir : {outDir, wavDir}) {
        if (dir.empty())
            continue;
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        if (error) {
            std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", dir.string().c_str(), error.message().c_str());
            return 1;
        }
    }

    // Clips are independent (each has its own seeded random source), so they render
    // in parallel; the output does not depend on the number of threads.
    std::vector<double> seconds(selected.size(), 0.0);
    std::vector<char> written(selected.size(), 0);
    std::atomic<std::size_t> nextClip{0};
    auto worker = [&] {
        for (std::size_t i = nextClip++; i < selected.size(); i = nextClip++) {
            const Buffer buffer = renderClip(*selected[i]);
            seconds[i] = buffer.seconds();
            const std::string name(selected[i]->name);
            const bool ogg = OggWriter::write(outDir / (name + ".ogg"), buffer, qualityFor(selected[i]->kind));
            const bool wav = wavDir.empty() || WavWriter::write(wavDir / (name + ".wav"), buffer);
            written[i] = ogg && wav ? 1 : 0;
        }
    };
    const std::size_t threadCount =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::min<std::size_t>(selected.size(), 8));
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < threadCount; ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads)
        thread.join();

    std::string listing;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const ClipRecipe& clip = *selected[i];
        if (!written[i]) {
            std::fprintf(stderr, "sfxgen: cannot write %s%s\n",
                         (outDir / (std::string(clip.name) + ".ogg")).string().c_str(),
                         wavDir.empty() ? "" : " or its WAV master");
            return 1;
        }
        char line[160];
        std::snprintf(line, sizeof line, "%.*s %.3f %s\n", static_cast<int>(clip.name.size()), clip.name.data(),
                      seconds[i], isLoop(clip.kind) ? "loop" : "once");
        listing += line;
    }

    // Written last: its date tells the build that every clip is there (the masters' copy first).
    for (const std::filesystem::path& dir : {wavDir, outDir}) {
        if (dir.empty())
            continue;
        const std::filesystem::path listFile = dir / "clips.txt";
        std::ofstream list(listFile, std::ios::trunc);
        list << listing;
        if (!list) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", listFile.string().c_str());
            return 1;
        }
    }
    return 0;
}
