/*
 * Keeps the game's clock as static state that BeginFrame advances by one fixed step per call, with
 * the time scale deciding how much of it counts as game time.
 */
#include "engine/time/Time.h"

namespace engine {

float Time::delta_ = 0.0f;
float Time::realDelta_ = 0.0f;
double Time::gameTime_ = 0.0;
double Time::realTime_ = 0.0;
float Time::timeScale_ = 1.0f;
int64_t Time::frame_ = 0;
Time::ScaleListener Time::scaleListener_ = nullptr;

void Time::SetTimeScale(float scale) {
    // The negated comparison also turns NaN into 0.
    if (!(scale > 0.0f)) scale = 0.0f;
    if (scale == timeScale_) return;
    timeScale_ = scale;
    if (scaleListener_) scaleListener_(scale);
}

void Time::BeginFrame() {
    ++frame_;
    realDelta_ = static_cast<float>(kStep);
    const double scaled = kStep * static_cast<double>(timeScale_);
    delta_ = static_cast<float>(scaled);
    // Adds the double product, not the rounded delta_.
    gameTime_ += scaled;
    realTime_ += kStep;
}

void Time::Reset() {
    delta_ = 0.0f;
    realDelta_ = 0.0f;
    gameTime_ = 0.0;
    realTime_ = 0.0;
    timeScale_ = 1.0f;
    frame_ = 0;
}

}  // namespace engine
