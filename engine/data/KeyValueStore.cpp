/*
 * Keeps the integers in one static map, shared by all callers. The first access reads the file
 * through EnsureLoaded; after that, reads and SetInt touch only memory, and a change reaches the
 * disk when Save writes the whole map.
 */
#include "engine/data/KeyValueStore.h"

#include <cstdlib>

#include "engine/data/IntFile.h"
#include "engine/data/Log.h"

namespace engine {

std::map<std::string, int, std::less<>> KeyValueStore::values_;
std::string KeyValueStore::dir_;
bool KeyValueStore::loaded_ = false;

void KeyValueStore::SetDirectory(std::string dir) {
    dir_ = std::move(dir);
    // Values from the former folder are dropped, unsaved ones too; the next access reads from the
    // new one.
    Reset();
}

std::string KeyValueStore::FilePath() {
    std::string dir = dir_;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // An empty variable counts as unset; with neither set, the file goes in the working
        // directory.
        if (xdg && *xdg) dir = std::string(xdg) + "/tarvelo";
        else if (home && *home) dir = std::string(home) + "/.local/share/tarvelo";
        else dir = ".";
    }
    return dir + "/store.txt";
}

namespace {

// Holds the outcome of the last Save, so a run of failures warns once and a success rearms the
// warning.
bool gSaveFailed = false;

}  // namespace

void KeyValueStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before the read and whatever its result, so a missing file is not looked for on every
    // access.
    loaded_ = true;
    IntFile::Read(FilePath(), values_, "store");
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
    values_[IntFile::Key(key)] = value;  // keys are single words in the file
}

bool KeyValueStore::Save() {
    // Without this, a Save before any access would replace the file with an empty map.
    EnsureLoaded();
    const std::string path = FilePath();
    const bool ok = IntFile::Write(path, values_);
    if (!ok && !gSaveFailed) Log::Warning("store: cannot write " + path + "; progress is not saved");
    gSaveFailed = !ok;
    return ok;
}

const std::string& KeyValueStore::Directory() { return dir_; }

void KeyValueStore::Reset() {
    values_.clear();
    loaded_ = false;
}

}  // namespace engine
