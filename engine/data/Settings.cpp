/*
 * Keeps integer settings in memory, backed by one text file. All calls share the single State
 * behind S(), and reads, changes and saves first go through EnsureLoaded, which reads the file
 * when its path differs from the last one. SetInt changes memory only; Save writes the whole map.
 */
#include "engine/data/Settings.h"

#include <cstdlib>

#include "engine/data/IntFile.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/Log.h"

namespace engine {

namespace {

struct State {
    std::map<std::string, int, std::less<>> values;
    std::string dir;
    std::string loadedFrom;  ///< the file read, "" before the first read
    bool fileExisted = false;
    // Limits the warning in Save to the first of several failures in a row; a successful save arms
    // it again.
    bool saveFailed = false;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void Settings::SetDirectory(std::string dir) {
    S().dir = std::move(dir);
    Reset();
}

std::string Settings::FilePath() {
    std::string dir = S().dir.empty() ? KeyValueStore::Directory() : S().dir;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) dir = std::string(xdg) + "/tarvelo";
        else if (home && *home) dir = std::string(home) + "/.config/tarvelo";
        else dir = ".";
    }
    return dir + "/settings.txt";
}

void Settings::EnsureLoaded() {
    // Read again when the folder changed (the key-value store's folder was set meanwhile).
    const std::string path = FilePath();
    if (S().loadedFrom == path) return;
    // Set before the read, so a missing file is not tried again on each call.
    S().loadedFrom = path;
    S().fileExisted = IntFile::Read(path, S().values, "settings");
}

bool Settings::TakeFromStore(std::string_view key) {
    if (S().fileExisted || !KeyValueStore::HasKey(key)) return false;
    const int value = KeyValueStore::GetInt(key);
    S().values[IntFile::Key(key)] = value;
    Log::Warning("settings: " + std::string(key) + " " + std::to_string(value) + " read from " + KeyValueStore::FilePath() +
                 ", where it was kept before; from now on it is kept in " + FilePath());
    // A successful Save sets fileExisted, which ends the fallback to the store for all keys.
    Save();
    return true;
}

int Settings::GetInt(std::string_view key, int fallback) {
    EnsureLoaded();
    if (auto it = S().values.find(key); it != S().values.end()) return it->second;
    if (TakeFromStore(key)) return S().values.find(IntFile::Key(key))->second;
    return fallback;
}

bool Settings::HasKey(std::string_view key) {
    EnsureLoaded();
    return S().values.find(key) != S().values.end() || TakeFromStore(key);
}

void Settings::SetInt(std::string_view key, int value) {
    EnsureLoaded();
    S().values[IntFile::Key(key)] = value;
}

bool Settings::Save() {
    EnsureLoaded();
    const std::string path = FilePath();
    const bool ok = IntFile::Write(path, S().values);
    if (ok) S().fileExisted = true;
    if (!ok && !S().saveFailed) Log::Warning("settings: cannot write " + path + "; the setting is kept for this run only");
    S().saveFailed = !ok;
    return ok;
}

// Clearing loadedFrom makes the next access read the file again; values set but not saved are
// lost.
void Settings::Reset() {
    S().values.clear();
    S().loadedFrom.clear();
    S().fileExisted = false;
}

}  // namespace engine
