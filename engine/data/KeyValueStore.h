#pragma once
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// A persistent store of integers by key, kept in a small text file under the user's
/// data folder ($XDG_DATA_HOME/tarvelo, or ~/.local/share/tarvelo), written atomically.
class KeyValueStore {
public:
    /// Where the file lives; call before the first read (--data-dir).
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
    static std::map<std::string, int, std::less<>> values_;
    static std::string dir_;
    static bool loaded_;
};

}  // namespace engine
