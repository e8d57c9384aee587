#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationController.h"

namespace engine {

/// Finds animation controller files by name and keeps them parsed for the run: a name is
/// looked up as controllers/<name>.json in the asset folders (SceneLoader::AssetPath), then in each directory
/// added with AddSearchDirectory (tests keep their own controllers there). Called when a
/// scene or template loads (the Animation's `controller` field) and by code that sets one.
class AnimationControllerLibrary {
public:
    /// The controller of that name, parsed at the first request; nullptr and an error naming
    /// the file and the fault when it is missing or refused.
    static std::shared_ptr<const AnimationController> Load(std::string_view name, std::string& error);
    /// Also looks in dir/<name>.json, after the asset folders (directories in the order added).
    static void AddSearchDirectory(std::string dir);
    static void RemoveSearchDirectory(std::string_view dir);
    /// Forgets every parsed controller (tests that rewrite files); animations keep theirs.
    static void ClearCache();
};

}  // namespace engine
