#pragma once

#include <string_view>
#include <vector>

namespace sfxgen {

/// A chord of the music recipes, read from its name ("G", "F#m", "Bb", "Bm7", "Dmaj7",
/// "E7", "Asus4", "Dsus2", "Aadd9"): its root and tones as pitch classes, voiced into a
/// window of MIDI numbers so that chords in a row move by small steps.
class Chord {
public:
    /// The chord of a name, moved by transpose semitones. A malformed name stops the build.
    static Chord named(std::string_view name, int transpose = 0);
    /// One chord a bar from whitespace-separated names ("|" bar lines are ignored).
    static std::vector<Chord> progression(std::string_view names, int transpose = 0);

    /// The root as a MIDI number in [low, low + 12).
    int root(int low) const;
    /// The tones, each moved by octaves into [low, low + 12), lowest first.
    std::vector<int> tones(int low) const;
    /// How many tones the chord has.
    int size() const { return static_cast<int>(intervals_.size()); }

private:
    int root_ = 0;               ///< pitch class, C = 0
    std::vector<int> intervals_; ///< semitones above the root, the root (0) first
};

} // namespace sfxgen
