#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/ObjectData.h"

namespace engine {

class Describable;
class Object;
class World;

/// Reads scenes, templates and configuration assets from assets/ and checks them:
/// malformed JSON, unknown components or fields, wrong types, unresolved or missing
/// required references. Errors name the file, the object path and the field.
class SceneLoader {
public:
    /// Deepest object hierarchy a scene or template may hold (templates used inside templates
    /// included); JSON nesting is limited besides (kMaxJsonDepth in Value.h).
    static constexpr size_t kMaxObjectDepth = 48;

    /// The game's folder holding scenes/, templates/, data/, controllers/, shaders/; searched first.
    /// $TARVELO_ASSETS when set; else <the program's folder>/../share/tarvelo when it holds scenes/
    /// (an installed game, wherever its prefix is); else, for a program inside the build tree, the
    /// source's assets/ (and otherwise that share/tarvelo, which AssetFolderProblem reports).
    static const std::string& AssetDir();
    static void SetAssetDir(std::string dir);
    /// The game's folder of generated assets (art/ as PNG, sounds/); searched first. $TARVELO_GENERATED
    /// when set, else $TARVELO_ASSETS when that holds sounds/; else the build's generated/ for a
    /// program inside the build tree, or the installed share/tarvelo beside the program's folder.
    static const std::string& GeneratedDir();
    static void SetGeneratedDir(std::string dir);

    /// Adds an asset folder and its generated folder, searched after the game's own and after
    /// those added before: a scene, template, configuration asset, animation controller, shader,
    /// sprite or sound the earlier folders lack is looked up there (a test bed's scenes and art,
    /// from its static initialiser). Adding a folder again does nothing.
    static void AddAssetRoot(std::string assetDir, std::string generatedDir);
    /// Why the game cannot start from its asset folders ("" when AssetDir() holds scenes/ and
    /// GeneratedDir() holds art/ and sounds/): names the folder searched and the variable to set.
    static std::string AssetFolderProblem();
    /// The asset folders in search order, AssetDir() first.
    static std::vector<std::string> AssetRoots();
    /// The first asset folder's path of a file ("scenes/a.json"); AssetDir()'s when none has it.
    static std::string AssetPath(std::string_view file);
    /// The same among the generated folders ("art/Demo/white.png"), GeneratedDir() first.
    static std::string GeneratedPath(std::string_view file);

    /// Parses and checks a scene file and builds its objects, dormant (no step runs), in the
    /// current world or the one given.
    static std::unique_ptr<SceneData> ReadScene(std::string_view name, std::string& error);
    static std::unique_ptr<SceneData> ReadScene(World& world, std::string_view name, std::string& error);
    /// Parses, checks and caches a template; nullptr with error when it is bad.
    static const ObjectTemplate* Template(std::string_view name, std::string& error);
    /// Loads and caches a configuration asset of the expected type.
    static Describable* AssetByName(std::string_view name, std::type_index type, std::string& error);
    /// Scene names found under scenes/ of every asset folder, sorted, each once.
    static std::vector<std::string> SceneNames();
    /// Forgets cached templates and assets (tests that write their own files).
    static void ClearCaches();

    /// Parses a scene or template document held in memory (tests).
    static std::unique_ptr<SceneData> ParseScene(std::string_view name, std::string_view file, std::string_view text,
                                                 std::string& error);
    /// Builds the objects of a parsed unit, applies and checks fields; on error destroys them.
    static bool BuildDormant(World& world, const std::string& file, const std::vector<const ObjectData*>& roots,
                             std::vector<std::unique_ptr<Object>>& out, std::string& error);

    /// Reads a whole file; false when it cannot be read.
    static bool ReadFile(const std::string& path, std::string& out);

    /// A check of a whole unit (a scene or a template) once its objects are built and their fields
    /// set, for rules that span several objects; returns "" or the refusal, naming the object path.
    using UnitCheck = std::string (*)(const std::vector<std::unique_ptr<Object>>& roots);
    /// Registers a unit check (game code, from a static initialiser); every unit built runs them all.
    static void AddUnitCheck(UnitCheck check);
};

}  // namespace engine
