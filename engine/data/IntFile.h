#pragma once
#include <map>
#include <string>

namespace engine {

/// The file format of the saved data and the settings: one "key value" a line, whole ints.
class IntFile {
public:
    /// Reads the file into `values` (cleared first); a missing file leaves it empty, an
    /// unreadable line is skipped with a warning naming the file and the line. `what` names the
    /// store in messages ("store", "settings"). False when there was no file.
    static bool Read(const std::string& path, std::map<std::string, int, std::less<>>& values, const char* what);
    /// Writes the values atomically (a temporary file, then a rename), making the folder;
    /// false when it cannot.
    static bool Write(const std::string& path, const std::map<std::string, int, std::less<>>& values);
    /// A key as it can stand in the file: spaces and line breaks become '_'.
    static std::string Key(std::string_view key);
};

}  // namespace engine
