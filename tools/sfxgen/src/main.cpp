// sfxgen: renders every sound clip and music loop of the game into WAV files.
//
//   sfxgen OUTDIR [NAME...]   writes OUTDIR/<Name>.wav for every clip (or the named ones)
//                             and OUTDIR/clips.txt: "<Name> <seconds> <loop|once>" a line
//   sfxgen --list             prints the clip names, one a line

#include "Clips.h"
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
    std::fprintf(to, "usage: sfxgen OUTDIR [NAME...]\n       sfxgen --list\n");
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
    std::vector<const ClipRecipe*> selected;
    if (args.size() == 1) {
        for (const ClipRecipe& clip : clipRecipes())
            selected.push_back(&clip);
    } else {
        for (std::size_t i = 1; i < args.size(); ++i) {
            const ClipRecipe* clip = findClip(args[i]);
            if (!clip) {
                std::fprintf(stderr, "sfxgen: no clip named '%.*s' (see --list)\n", static_cast<int>(args[i].size()),
                             args[i].data());
                return 2;
            }
            selected.push_back(clip);
        }
    }

    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", outDir.string().c_str(), error.message().c_str());
        return 1;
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
            written[i] = WavWriter::write(outDir / (std::string(selected[i]->name) + ".wav"), buffer) ? 1 : 0;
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
            std::fprintf(stderr, "sfxgen: cannot write %s\n",
                         (outDir / (std::string(clip.name) + ".wav")).string().c_str());
            return 1;
        }
        char line[160];
        std::snprintf(line, sizeof line, "%.*s %.3f %s\n", static_cast<int>(clip.name.size()), clip.name.data(),
                      seconds[i], isLoop(clip.kind) ? "loop" : "once");
        listing += line;
    }

    // Written last: its date tells the build that every clip is there.
    const std::filesystem::path listFile = outDir / "clips.txt";
    std::ofstream list(listFile, std::ios::trunc);
    list << listing;
    if (!list) {
        std::fprintf(stderr, "sfxgen: cannot write %s\n", listFile.string().c_str());
        return 1;
    }
    return 0;
}
