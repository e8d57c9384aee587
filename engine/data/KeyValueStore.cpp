#include "engine/data/KeyValueStore.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

namespace {

/// "key value" with a whole int value and nothing else on the line but spaces; false for a
/// blank line, a key alone, a value that is not a whole int ("12x34", "1.5") or beyond int range.
bool ParseLine(std::string_view line, std::string& key, int& value) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t i = 0;
    while (i < line.size() && space(line[i])) ++i;
    const size_t keyStart = i;
    while (i < line.size() && !space(line[i])) ++i;
    if (i == keyStart) return false;
    key.assign(line.substr(keyStart, i - keyStart));
    while (i < line.size() && space(line[i])) ++i;
    size_t end = line.size();
    while (end > i && space(line[end - 1])) --end;
    if (i == end) return false;
    const auto [ptr, ec] = std::from_chars(line.data() + i, line.data() + end, value);
    return ec == std::errc() && ptr == line.data() + end;
}

bool gSaveFailed = false;

}  // namespace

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
        std::string key;
        int value = 0;
        if (!ParseLine(line, key, value)) {
            // One bad line costs only itself: every key that reads stays.
            if (!line.empty()) Log::Warning("store: " + path + ":" + std::to_string(lineNo) + " is unreadable; skipped");
            continue;
        }
        values_[key] = value;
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
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') c = '_';
    }
    values_[k] = value;
}

bool KeyValueStore::Save() {
    EnsureLoaded();
    const std::filesystem::path path = FilePath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path tmp = path.string() + ".tmp";
    bool written = false;
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (out) {
            for (const auto& [k, v] : values_) out << k << ' ' << v << '\n';
            out.flush();
            written = static_cast<bool>(out);
        }
    }
    if (written) std::filesystem::rename(tmp, path, ec);
    const bool ok = written && !ec;
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        if (!gSaveFailed) Log::Warning("store: cannot write " + path.string() + "; progress is not saved");
    }
    gSaveFailed = !ok;
    return ok;
}

void KeyValueStore::Reset() {
    values_.clear();
    loaded_ = false;
}

}  // namespace engine
