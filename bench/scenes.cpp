// Each scene of the game in a window, beside a bare window with a GL ES context and nothing
// else on the same driver: peak resident memory, frames a second unpaced, render time per
// frame (median, p99), texture memory at its peak and the first shown frame. One line per
// scene, and a last line for a monkey run through the scenes: --monkey-frames N (6,000 unless
// told, 0 for none) frames of seeded random input started on the wheel, which walks into the
// minigames and back, so its peak holds every scene change; the scene activations it made are
// counted at the end of its line. The bare window's figure is measured in the same run.
//
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen build/release/bench/bench_scenes [--frames N] [--monkey-frames N] [scene ...]
//   build/release/bench/bench_scenes --bare N     (the bare window alone, N frames)
//
// With no scene named it runs "startup", "MainMenu", "0_main_scene" and "Valvebash" (every
// scene the game knows with --all). Each run is `tarvelo --scene S --frames N --unpaced --stats`
// in its own process; its peak is read from /proc while it runs.
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/sdl/GlWindow.h"
#include "engine/scene/SceneLoader.h"

#include "PeakMemory.h"

extern char** environ;

namespace {

/// Milliseconds since this process started (field 22 of /proc/self/stat, to 10 ms), or -1.
double SinceStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    const char* c = stat.c_str() + close + 1;
    unsigned long long start = 0;
    for (int field = 2; *c && field < 22; ++c) {
        if (*c == ' ' && ++field == 22) start = std::strtoull(c + 1, nullptr, 10);
    }
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - static_cast<double>(start) / ticks) * 1000.0;
}

/// A bare window: the game's own window options, cleared and swapped N times; prints when
/// its first frame was shown.
int Bare(int frames) {
    engine::GlWindow window;
    engine::WindowOptions options;
    options.vsync = false;
    std::string error;
    if (!window.Open(options, error)) {
        std::fprintf(stderr, "bench_scenes: %s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < frames; ++i) {
        glClearColor(static_cast<float>(i % 60) / 60.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        window.Present();
        if (i == 0) {
            glFinish();
            std::printf("first frame shown %.0f ms after the start\n", SinceStart());
        }
    }
    glFinish();
    window.Close();
    return 0;
}

std::string Self() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

/// The game beside this program: <build>/bench/bench_scenes -> <build>/app/tarvelo.
std::string Game() {
    if (const char* env = std::getenv("TARVELO_BIN")) return env;
    return (std::filesystem::path(Self()).parent_path().parent_path() / "app" / "tarvelo").string();
}

struct Run {
    int status = -1;
    long peakKb = 0;
    std::string out;
};

/// Runs a program to its end, its standard output kept, its peak resident set watched.
Run Spawn(std::vector<std::string> args) {
    Run run;
    char outPath[] = "/tmp/bench_scenes_XXXXXX";
    const int fd = mkstemp(outPath);
    if (fd < 0) return run;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    if (!std::getenv("SDL_VIDEODRIVER")) envText.push_back("SDL_VIDEODRIVER=offscreen");
    if (!std::getenv("SDL_AUDIODRIVER")) envText.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
    if (spawned == 0) {
        int status = 0;
        for (;;) {
            run.peakKb = std::max(run.peakKb, PeakKb(pid));
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            usleep(2000);
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream in(outPath);
    run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(outPath);
    return run;
}

/// The number after `key` on the stats line that holds `line`, or -1.
double Figure(const std::string& out, const char* line, const char* key) {
    size_t at = out.find(line);
    if (at == std::string::npos) return -1.0;
    const size_t end = out.find('\n', at);
    at = out.find(key, at);
    if (at == std::string::npos || at > end) return -1.0;
    return std::strtod(out.c_str() + at + std::strlen(key), nullptr);
}

/// Scene activations in a trace file (its `<frame> scene <name>` lines).
int SceneChanges(const std::string& tracePath) {
    std::ifstream in(tracePath);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find(" scene ") != std::string::npos ? 1 : 0;
    return n;
}

/// The wheel the monkey starts on, its rate (actions a second) and seed.
constexpr const char* kMonkeyScene = "0_main_scene";
constexpr int kMonkeyRate = 30;
constexpr int kMonkeySeed = 7;

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    int monkeyFrames = 6000;
    bool all = false;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--bare" && i + 1 < argc) return Bare(std::atoi(argv[i + 1]));
        if (a == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--monkey-frames" && i + 1 < argc) {
            monkeyFrames = std::max(0, std::atoi(argv[++i]));
        } else if (a == "--all") {
            all = true;
        } else {
            scenes.push_back(a);
        }
    }
    if (all) {
        scenes = engine::SceneLoader::SceneNames();
    }
    if (scenes.empty()) scenes = {"startup", "MainMenu", "0_main_scene", "Valvebash"};

    const Run bare = Spawn({Self(), "--bare", std::to_string(frames)});
    if (bare.status != 0) {
        std::fprintf(stderr, "bench_scenes: the bare window did not run\n");
        return 1;
    }
    const double bareMb = static_cast<double>(bare.peakKb) / 1024.0;
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("%d frames a run, unpaced, LP_NUM_THREADS=%s; bare GL ES window: peak %.1f MB, first frame %.0f ms\n",
                frames, threads ? threads : "(unset)", bareMb, Figure(bare.out, "first frame shown", "shown "));
    std::printf("%-14s %9s %9s %8s %10s %9s %11s %11s %9s\n", "scene", "peak MB", "vs bare", "fps", "render ms",
                "p99 ms", "tex MB now", "tex MB peak", "first ms");
    int failures = 0;
    const std::string dataDir = std::filesystem::temp_directory_path().string();
    auto print = [&](const std::string& label, const Run& r, const std::string& note) {
        if (r.status != 0) ++failures;
        const double mb = static_cast<double>(r.peakKb) / 1024.0;
        std::printf("%-14s %9.1f %+9.1f %8.1f %10.2f %9.2f %11.1f %11.1f %9.0f%s%s\n", label.c_str(), mb, mb - bareMb,
                    Figure(r.out, "stats: window", "real time ("), Figure(r.out, "stats: render per frame", "median "),
                    Figure(r.out, "stats: render per frame", "p99 "), Figure(r.out, "stats: texture memory", "in use "),
                    Figure(r.out, "stats: texture memory", "peak "), Figure(r.out, "stats: first frame shown", "shown "),
                    note.c_str(), r.status == 0 ? "" : "  (the run failed)");
        std::fflush(stdout);
    };
    for (const std::string& scene : scenes) {
        print(scene,
              Spawn({Game(), "--scene", scene, "--frames", std::to_string(frames), "--unpaced", "--stats", "--log",
                     "/dev/null", "--data-dir", dataDir}),
              "");
    }
    if (monkeyFrames > 0) {
        const std::string trace = (std::filesystem::temp_directory_path() / ("bench_scenes_trace_" + std::to_string(getpid()))).string();
        const Run r = Spawn({Game(), "--scene", kMonkeyScene, "--frames", std::to_string(monkeyFrames), "--monkey",
                             std::to_string(kMonkeyRate), "--seed", std::to_string(kMonkeySeed), "--unpaced", "--stats",
                             "--log", "/dev/null", "--trace", trace, "--data-dir", dataDir});
        const int changes = SceneChanges(trace);
        std::remove(trace.c_str());
        print("monkey", r, "  (" + std::to_string(monkeyFrames) + " frames from " + kMonkeyScene + ", " +
                               std::to_string(changes) + " scene activations)");
    }
    return failures ? 1 : 0;
}
