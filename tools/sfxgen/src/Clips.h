#pragma once

#include "Buffer.h"
#include "Random.h"

#include <span>
#include <string_view>

namespace sfxgen {

/// Which sound channel a clip is made for; ambience and music are seamless loops.
enum class ClipKind { Ambient, Music, Effect, Interface };

bool isLoop(ClipKind kind);

/// Length limits, in seconds, that every clip of a kind keeps.
struct LengthLimits {
    double min;
    double max;
};
LengthLimits lengthLimits(ClipKind kind);

/// Peak level of every finished clip, in dBFS.
inline constexpr double kPeakDb = -3.0;

/// One clip: its file name (the game's sound name, exactly), its kind, and the recipe
/// that renders it from a random source seeded by the name.
struct ClipRecipe {
    std::string_view name;
    ClipKind kind;
    Buffer (*render)(Random& random);
};

/// Every clip the game plays, ambience, music, effects and interface sounds, in the
/// order of the game's sound lists.
std::span<const ClipRecipe> clipRecipes();
/// The recipe of a name, or nullptr.
const ClipRecipe* findClip(std::string_view name);

/// Renders a clip and finishes it: DC removed, peak at kPeakDb, and either short fades
/// at both ends (one-shots) or an untouched seam (loops, made seamless by the recipe).
Buffer renderClip(const ClipRecipe& recipe);

} // namespace sfxgen
