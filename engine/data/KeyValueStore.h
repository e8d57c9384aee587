#pragma once
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// A persistent store of integers by key for the game's records, kept in a small text file under
/// the user's data folder ($XDG_DATA_HOME/tarvelo/store.txt, or ~/.local/share/tarvelo/store.txt),
/// written atomically. The settings are apart (Settings.h, under the config folder).
class KeyValueStore {
public:
    /// Where the file lives; call before the first read (--data-dir).
    static void SetDirectory(std::string dir);
    /// The folder set by SetDirectory ("" when none: the user's data folder).
    static const std::string& Directory();
    static std::string FilePath();
    static int GetInt(std::string_view key, int fallback = 0);
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int value);
    /// Writes the file now (temporary file, then rename); false when it cannot.
    static bool Save();
    /// Forgets what was read (tests).
    static void Reset();

private:
    static void EnsureLoaded();
    static std::map<std::string, int, std::less<>> values_;
    static std::string dir_;
    static bool loaded_;
};

}  // namespace engine
