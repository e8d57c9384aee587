/*
 * Turns a map of ints into text and back. Read passes each line through ParseLine and keeps those
 * that parse; Write fills a neighbouring temporary file that takes the target's name only once all
 * the text is out. Write puts keys out as they stand, so they must hold no spaces: "a b 3" would
 * read back as key "a" with the value "b 3", and be skipped.
 */
#include "engine/data/IntFile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/data/Log.h"

namespace engine {

namespace {

/// "key value" with a whole int value and nothing else on the line but spaces; false for a
/// blank line, a key alone, a value that is not a whole int ("12x34", "1.5") or beyond int range.
bool ParseLine(std::string_view line, std::string& key, int& value) {
    // '\r' counts as a space because getline leaves it at the end of a line with Windows line
    // ends.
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
    // from_chars stops at the first character that cannot belong to the number, so the value
    // counts only if that is the end: "7 8" stops after the 7 and is refused. A leading '-' is
    // read, a leading '+' is not.
    const auto [ptr, ec] = std::from_chars(line.data() + i, line.data() + end, value);
    return ec == std::errc() && ptr == line.data() + end;
}

}  // namespace

bool IntFile::Read(const std::string& path, std::map<std::string, int, std::less<>>& values, const char* what) {
    values.clear();
    std::error_code ec;
    // The only false: a file that exists but does not open gives true with an empty map.
    if (!std::filesystem::exists(path, ec)) return false;
    std::ifstream in(path);
    if (!in) {
        Log::Warning(std::string(what) + ": cannot read " + path + "; using defaults");
        return true;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string key;
        int value = 0;
        if (!ParseLine(line, key, value)) {
            // One bad line costs only itself: every key that reads stays.
            if (!line.empty()) {
                Log::Warning(std::string(what) + ": " + path + ":" + std::to_string(lineNo) + " is unreadable; skipped");
            }
            continue;
        }
        // A key that appears twice keeps its last value.
        values[key] = value;
    }
    return true;
}

bool IntFile::Write(const std::string& file, const std::map<std::string, int, std::less<>>& values) {
    const std::filesystem::path path = file;
    std::error_code ec;
    // The result is not tested here: without the folder the temporary file does not open, and that
    // gives the false.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path tmp = path.string() + ".tmp";
    bool written = false;
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        if (out) {
            for (const auto& [k, v] : values) out << k << ' ' << v << '\n';
            // Flushed before the state is tested, so that a failure to write the buffered text (a
            // full disk) shows.
            out.flush();
            written = static_cast<bool>(out);
        }
    }
    if (written) std::filesystem::rename(tmp, path, ec);
    const bool ok = written && !ec;
    // ok is already settled, so ec can be reused here.
    if (!ok) std::filesystem::remove(tmp, ec);
    return ok;
}

std::string IntFile::Key(std::string_view key) {
    std::string k(key);
    for (char& c : k) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') c = '_';
    }
    return k;
}

}  // namespace engine
