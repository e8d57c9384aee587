/*
 * Resolves a controller name to one parsed, shared controller: the asset folders are tried first,
 * then the added directories in order. A successful parse is cached under its name, while a
 * failure is not, so a later request tries the files again. The cache and the directories share
 * one static state that has no lock. Adding or removing a directory, or a change of the asset
 * folders, empties the cache.
 */
#include "engine/animation/AnimationControllerLibrary.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

struct LibraryState {
    std::map<std::string, std::shared_ptr<const AnimationController>, std::less<>> cache;
    std::vector<std::string> directories;
    std::vector<std::string> assetRoots;  // the asset folders the cache was filled from
};

LibraryState& State() {
    static LibraryState state;
    return state;
}

// Names stay inside the search folders: no parent steps, no absolute or backslash paths.
bool SafeName(std::string_view name) {
    // An empty name is refused here, and so is a leading slash.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash show up as an empty last part: for "a/" the second round starts
    // at 2, the size, and fails. Without a further slash, start becomes size + 1 and the loop
    // ends.
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

}  // namespace

std::shared_ptr<const AnimationController> AnimationControllerLibrary::Load(std::string_view name, std::string& error) {
    LibraryState& s = State();
    if (std::vector<std::string> roots = SceneLoader::AssetRoots(); s.assetRoots != roots) {
        s.cache.clear();
        s.assetRoots = std::move(roots);
    }
    // This may come before SafeName, because only names that passed it are ever put in the cache.
    if (auto it = s.cache.find(name); it != s.cache.end()) return it->second;
    const std::string file = "controllers/" + std::string(name) + ".json";
    if (!SafeName(name)) {
        error = file + ": \"" + std::string(name) + "\" is not a controller name";
        return nullptr;
    }
    std::string text;
    bool found = SceneLoader::ReadFile(SceneLoader::AssetPath(file), text);
    for (size_t i = 0; !found && i < s.directories.size(); ++i) {
        found = SceneLoader::ReadFile(s.directories[i] + "/" + std::string(name) + ".json", text);
    }
    if (!found) {
        error = file + ": no animation controller \"" + std::string(name) + "\"";
        return nullptr;
    }
    std::shared_ptr<const AnimationController> controller = AnimationController::Parse(name, file, text, error);
    if (!controller) return nullptr;
    s.cache.emplace(std::string(name), controller);
    return controller;
}

void AnimationControllerLibrary::AddSearchDirectory(std::string dir) {
    auto& dirs = State().directories;
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(std::move(dir));
    State().cache.clear();
}

void AnimationControllerLibrary::RemoveSearchDirectory(std::string_view dir) {
    auto& dirs = State().directories;
    dirs.erase(std::remove(dirs.begin(), dirs.end(), dir), dirs.end());
    // A controller read from the removed directory must not be found again under its name.
    State().cache.clear();
}

void AnimationControllerLibrary::ClearCache() { State().cache.clear(); }

}  // namespace engine
