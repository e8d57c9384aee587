/*
 * Finds whether a sprite's PNG exists and how large it is from the first 24 bytes of the file, and
 * builds the paths to its pictures. Exists, PixelSize and Problem answer through Lookup, which
 * keeps each result by name, misses included, until ClearCache; a PNG built later goes unnoticed
 * until then. The cache has no lock, so calls that use it must not overlap across threads.
 */
#include "engine/render/SpriteCatalog.h"

#include <array>
#include <cstdio>
#include <map>

#include "engine/core/SpriteNames.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

// Interface images check their sprites as sprite fields do. They are not noted for early
// decoding: hidden panels' pictures would all be uploaded at load (about 10 MB more in a
// game scene), where today they are read when first drawn.
[[maybe_unused]] const bool kSpriteNamesInstalled = (SpriteNames::Install(&SpriteCatalog::Problem), true);

struct Entry {
    bool found = false;
    int width = 0;
    int height = 0;
};

// std::less<> lets find take a string_view without building a string. The static inside the
// function is made on first use, so start-up order does not matter.
std::map<std::string, Entry, std::less<>>& Cache() {
    static std::map<std::string, Entry, std::less<>> cache;
    return cache;
}

// PNG stores the highest byte first: 00 00 01 90 gives 400.
uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

Entry ReadHeader(const std::string& path) {
    Entry e;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return e;
    // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height.
    std::array<unsigned char, 24> head{};
    const size_t n = std::fread(head.data(), 1, head.size(), f);
    std::fclose(f);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A file too short for the whole header counts as not found, like one that cannot be opened.
    if (n != head.size()) return e;
    for (size_t i = 0; i < 8; ++i) {
        if (head[i] != kSignature[i]) return e;
    }
    // Bytes 12 to 15 name the first chunk; its width follows at 16 and its height at 20.
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return e;
    const uint32_t w = BigEndian(&head[16]);
    const uint32_t h = BigEndian(&head[20]);
    // The upper limit also keeps the casts to int in range.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return e;
    e.found = true;
    e.width = static_cast<int>(w);
    e.height = static_cast<int>(h);
    return e;
}

const Entry& Lookup(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Entry e;
    // An unsafe name is never opened; it is cached as not found.
    if (SpriteCatalog::IsSafeName(name)) e = ReadHeader(SpriteCatalog::PngPath(name));
    // Map entries do not move when others are added, so the returned reference holds until
    // ClearCache.
    return cache.emplace(std::string(name), e).first->second;
}

}  // namespace

std::string SpriteCatalog::PngPath(std::string_view name) {
    return SceneLoader::GeneratedPath("art/" + std::string(name) + ".png");
}

std::string SpriteCatalog::TexturePath(std::string_view name) {
    if (Density() == 1) {
        std::string path = SceneLoader::GeneratedPath("art-1x/" + std::string(name) + ".png");
        // Opened only to see that it exists. This is asked on disk at each call, and a sprite
        // without a 1x picture falls back to the 2x one.
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            return path;
        }
    }
    return PngPath(name);
}

bool SpriteCatalog::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        // "ui/../x" is refused at its second part, and "a//b" at the empty part between the
        // slashes.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    for (char c : name) {
        // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed and
        // would be refused as control characters.
        if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

bool SpriteCatalog::Exists(std::string_view name) { return Lookup(name).found; }

bool SpriteCatalog::PixelSize(std::string_view name, int& width, int& height) {
    const Entry& e = Lookup(name);
    // Both sizes are set to 0 when the sprite is not found.
    width = e.width;
    height = e.height;
    return e.found;
}

std::string SpriteCatalog::Problem(std::string_view name) {
    if (!IsSafeName(name)) return "\"" + std::string(name) + "\" is not a sprite name (a path under assets/art without .svg)";
    if (!Exists(name)) {
        return "no sprite \"" + std::string(name) + "\" (no art/" + std::string(name) + ".svg, or its PNG " + PngPath(name) +
               " was not built)";
    }
    return {};
}

void SpriteCatalog::ClearCache() { Cache().clear(); }

}  // namespace engine
