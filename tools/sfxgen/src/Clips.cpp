/*
 * Lists the clips by name and turns a recipe into a finished sound. findClip looks a name up in
 * the constant table; renderClip seeds a random source from the name, calls the recipe's function
 * and finishes the buffer according to whether its kind is a loop. Since the seed comes from the
 * name, renaming an entry can change how it sounds.
 */
#include "Clips.h"

#include "OnePoleFilter.h"
#include "Recipes.h"

#include <array>

namespace sfxgen {

namespace {

using K = ClipKind;
namespace r = recipes;

// The names are the game's sound names, letter for letter: scene data and the sound
// lists refer to the files by them.
constexpr std::array<ClipRecipe, 41> kClips = {{
    {"BubblesInCaveModify", K::Ambient, r::bubblesInCave},
    {"Forest2", K::Ambient, r::forest},
    {"Road", K::Ambient, r::road},

    {"Man_Down", K::Music, r::manDown},
    {"bensound_deepblue_recortado", K::Music, r::deepBlue},
    {"bensound_happyrock", K::Music, r::happyRock},
    {"Rich_music", K::Music, r::richMusic},

    {"bubblingModify", K::Effect, r::bubbling},
    {"evilLaugh", K::Effect, r::evilLaugh},
    {"golpeTierra", K::Effect, r::golpeTierra},
    {"fuente", K::Effect, r::fuente},
    {"RealisticPunch", K::Effect, r::realisticPunch},
    {"Whale2", K::Effect, r::whale},
    {"GlassCrash", K::Effect, r::glassCrash},
    {"electric3", K::Effect, r::electric},
    {"WaterMovement", K::Effect, r::waterMovement},
    {"Ground", K::Effect, r::ground},
    {"Splash", K::Effect, r::splash},
    {"valvula", K::Effect, r::valvula},
    {"VoiceMaleHurt", K::Effect, r::voiceMaleHurt},
    {"Explotion", K::Effect, r::explotion},
    {"TonoMarimba1", K::Effect, r::marimba1},
    {"TonoMarimba2", K::Effect, r::marimba2},
    {"TonoMarimba3", K::Effect, r::marimba3},
    {"TonoMarimba4", K::Effect, r::marimba4},
    {"TonoMarimba5", K::Effect, r::marimba5},
    {"TonoMarimba6", K::Effect, r::marimba6},

    {"plop_4", K::Interface, r::plop},
    {"Accept", K::Interface, r::accept},
    {"acceptGood", K::Interface, r::acceptGood},
    {"fd1", K::Interface, r::gameOver},
    {"bubbleDown", K::Interface, r::bubbleDown},
    {"bubbleup", K::Interface, r::bubbleUp},
    {"engranaje", K::Interface, r::engranaje},
    {"MetalHammer", K::Interface, r::metalHammer},
    {"Woosh", K::Interface, r::woosh},
    {"Clay", K::Interface, r::clay},
    {"Down", K::Interface, r::down},
    {"TimerBell", K::Interface, r::timerBell},
    {"Counter", K::Interface, r::counter},
    {"Up", K::Interface, r::up},
}};

} // namespace

bool isLoop(ClipKind kind) { return kind == ClipKind::Ambient || kind == ClipKind::Music; }

LengthLimits lengthLimits(ClipKind kind)
{
    // There is no default label, so a compiler can warn when a new kind has no limits; the return
    // after the switch serves only values outside the enumerators.
    switch (kind) {
    case ClipKind::Ambient:
        return {4.0, 10.0};
    case ClipKind::Music:
        return {120.0, 180.0};
    case ClipKind::Effect:
    case ClipKind::Interface:
        return {0.05, 2.0};
    }
    return {0.0, 0.0};
}

// The span and the pointers from findClip refer to static data and stay valid for the whole run.
std::span<const ClipRecipe> clipRecipes() { return kClips; }

const ClipRecipe* findClip(std::string_view name)
{
    for (const ClipRecipe& clip : kClips)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

Buffer renderClip(const ClipRecipe& recipe)
{
    Random random(Random::seedFor(recipe.name));
    Buffer buffer = recipe.render(random);
    if (isLoop(recipe.kind)) {
        // A constant shift keeps the seam intact.
        buffer.removeDcOffset();
    } else {
        for (int c = 0; c < buffer.channels(); ++c) {
            // Each channel gets a fresh filter, so no state carries over from left to right. Loops
            // skip this step: the filter starts from rest, and its settling would upset the match
            // between end and start.
            OnePoleFilter dcBlock(OnePoleFilter::Mode::HighPass, 12.0);
            for (float& s : buffer.channel(c))
                s = dcBlock.process(s);
        }
        // The mean goes before the fades, since subtracting it afterwards would move the faded
        // ends off zero. The fades last 44 and 441 frames.
        buffer.removeDcOffset();
        buffer.fadeEdges(0.001, 0.01);
    }
    // Comes last because the steps above change the peak; scaling leaves zero ends at zero.
    buffer.normalise(kPeakDb);
    return buffer;
}

} // namespace sfxgen
