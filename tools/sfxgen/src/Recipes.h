#pragma once

// The recipes behind the clip table, one function per clip, grouped by channel in
// AmbientClips.cpp, MusicClips.cpp, EffectClips.cpp and InterfaceClips.cpp.

#include "Buffer.h"
#include "Random.h"

namespace sfxgen::recipes {

// Ambience loops (mono).
Buffer bubblesInCave(Random& random);
Buffer forest(Random& random);
Buffer road(Random& random);

// Music (stereo pieces of minutes that also loop).
Buffer manDown(Random& random);
Buffer deepBlue(Random& random);
Buffer happyRock(Random& random);
Buffer richMusic(Random& random);

// Effects (mono one-shots).
Buffer bubbling(Random& random);
Buffer evilLaugh(Random& random);
Buffer golpeTierra(Random& random);
Buffer fuente(Random& random);
Buffer realisticPunch(Random& random);
Buffer whale(Random& random);
Buffer glassCrash(Random& random);
Buffer electric(Random& random);
Buffer waterMovement(Random& random);
Buffer ground(Random& random);
Buffer splash(Random& random);
Buffer valvula(Random& random);
Buffer voiceMaleHurt(Random& random);
Buffer explotion(Random& random);
Buffer marimba1(Random& random);
Buffer marimba2(Random& random);
Buffer marimba3(Random& random);
Buffer marimba4(Random& random);
Buffer marimba5(Random& random);
Buffer marimba6(Random& random);

// Interface sounds (mono one-shots).
Buffer plop(Random& random);
Buffer accept(Random& random);
Buffer acceptGood(Random& random);
Buffer gameOver(Random& random);
Buffer bubbleDown(Random& random);
Buffer bubbleUp(Random& random);
Buffer engranaje(Random& random);
Buffer metalHammer(Random& random);
Buffer woosh(Random& random);
Buffer clay(Random& random);
Buffer down(Random& random);
Buffer timerBell(Random& random);
Buffer counter(Random& random);
Buffer up(Random& random);

} // namespace sfxgen::recipes
