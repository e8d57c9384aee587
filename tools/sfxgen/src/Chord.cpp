/*
 * Turns chord names into pitch classes and then into MIDI numbers inside a twelve-semitone window.
 * progression splits a string into names and passes them to named, which fixes the root and
 * intervals; root and tones fold these into the window the caller picks.
 */
#include "Chord.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace sfxgen {

namespace {

// Adding 12 and taking the remainder again makes a negative result positive: pitch class 2 with
// low 60 gives -58 % 12 = -10, then 2, so 62.
int inWindow(int pitchClass, int low) { return low + ((pitchClass - low) % 12 + 12) % 12; }

[[noreturn]] void malformed(std::string_view name)
{
    // A typo in a recipe: stop the build rather than play a wrong chord, in every build type.
    std::fprintf(stderr, "sfxgen: malformed chord '%.*s'\n", static_cast<int>(name.size()), name.data());
    std::abort();
}

} // namespace

Chord Chord::named(std::string_view name, int transpose)
{
    static constexpr int semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        malformed(name);
    int root = semitones[name[0] - 'A'];
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        root += name[i] == '#' ? 1 : -1;
        ++i;
    }
    static constexpr struct {
        std::string_view suffix;
        int intervals[4];
        int count;
    } qualities[] = {
        {"", {0, 4, 7, 0}, 3},     {"m", {0, 3, 7, 0}, 3},     {"7", {0, 4, 7, 10}, 4},
        {"m7", {0, 3, 7, 10}, 4},  {"maj7", {0, 4, 7, 11}, 4}, {"sus4", {0, 5, 7, 0}, 3},
        {"sus2", {0, 2, 7, 0}, 3}, {"add9", {0, 4, 7, 14}, 4}, {"m9", {0, 3, 7, 14}, 4},
    };
    // The whole rest of the name must match a suffix, so "maj7" is not taken for "m".
    const std::string_view suffix = name.substr(i);
    for (const auto& q : qualities) {
        if (q.suffix != suffix)
            continue;
        Chord chord;
        // The root can lie outside 0..11 by now: Cb gives -1, which becomes 11.
        chord.root_ = ((root + transpose) % 12 + 12) % 12;
        chord.intervals_.assign(q.intervals, q.intervals + q.count);
        return chord;
    }
    malformed(name);
}

std::vector<Chord> Chord::progression(std::string_view names, int transpose)
{
    std::vector<Chord> chords;
    std::size_t i = 0;
    while (i < names.size()) {
        while (i < names.size() && std::isspace(static_cast<unsigned char>(names[i])))
            ++i;
        std::size_t end = i;
        while (end < names.size() && !std::isspace(static_cast<unsigned char>(names[end])))
            ++end;
        const std::string_view token = names.substr(i, end - i);
        i = end;
        // Trailing whitespace leaves an empty token. A bar line must stand apart, since "G|" would
        // fail in named.
        if (!token.empty() && token != "|")
            chords.push_back(named(token, transpose));
    }
    return chords;
}

int Chord::root(int low) const { return inWindow(root_, low); }

std::vector<int> Chord::tones(int low) const
{
    std::vector<int> out;
    out.reserve(intervals_.size());
    for (int interval : intervals_)
        out.push_back(inWindow(root_ + interval, low));
    // Folding changes the order: Aadd9 from 60 gives 69, 61, 64, 71, so after sorting the root
    // need not come first.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace sfxgen
