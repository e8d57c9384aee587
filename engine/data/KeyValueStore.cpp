#include "engine/data/KeyValueStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/Log.h"

namespace engine {

std::map<std::string, int, std::less<>> KeyValueStore::values_;
std::string KeyValueStore::dir_;
bool KeyValueStore::loaded_ = false;

void KeyValueStore::SetDirectory(std::string dir) {
    dir_ = std::move(dir);
    Reset();
}

std::string KeyValueStore::FilePath() {
    std::string dir = dir_;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) dir = std::string(xdg) + "/tarvelo";
        else if (home && *home) dir = std::string(home) + "/.local/share/tarvelo";
        else dir = ".";
    }
    return dir + "/store.txt";
}

void KeyValueStore::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    const std::string path = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path);
    if (!in) {
        Log::Warning("store: cannot read " + path + "; using defaults");
        return;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream ls(line);
        std::string key;
        long long v = 0;
        if (!(ls >> key >> v) || v < INT32_MIN || v > INT32_MAX) {
            Log::Warning("store: " + path + ":" + std::to_string(lineNo) + " is unreadable; using defaults");
            values_.clear();
            return;
        }
        values_[key] = static_cast<int>(v);
    }
}

int KeyValueStore::GetInt(std::string_view key, int fallback) {
    EnsureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool KeyValueStore::HasKey(std::string_view key) {
    EnsureLoaded();
    return values_.find(key) != values_.end();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    EnsureLoaded();
    // Keys are single words in the file.
    std::string k(key);
    for (char& c : k) {
        if (c == ' ' || c == '\n' || c == '\t') c = '_';
    }
    values_[k] = value;
}

bool KeyValueStore::Save() {
    EnsureLoaded();
    const std::filesystem::path path = FilePath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        for (const auto& [k, v] : values_) out << k << ' ' << v << '\n';
        out.flush();
        if (!out) return false;
    }
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

void KeyValueStore::Reset() {
    values_.clear();
    loaded_ = false;
}

}  // namespace engine
