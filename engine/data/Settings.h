#pragma once
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// The player's settings (the sound switch), integers by key in a small text file under the
/// user's config folder ($XDG_CONFIG_HOME/tarvelo/settings.txt, or ~/.config/tarvelo/settings.txt),
/// written atomically; the records stay in the key-value store under the data folder. A folder
/// given to the key-value store (--data-dir, tests) holds the settings too, unless one is set here.
///
/// Settings used to be kept in the key-value store. While no settings file exists, a key the
/// settings lack is read from the store once, said in a warning, and saved here at once.
class Settings {
public:
    /// Where the file lives ("" for the default above); call before the first read.
    static void SetDirectory(std::string dir);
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
    /// Takes a key from the key-value store when no settings file existed; true when it did.
    static bool TakeFromStore(std::string_view key);
};

}  // namespace engine
