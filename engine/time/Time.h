#pragma once
#include <cstdint>

namespace engine {

/// Frame time as the game sees it. The step is a fixed 1/60 s of unscaled time.
class Time {
public:
    static constexpr double kStep = 1.0 / 60.0;

    /// Scaled seconds since the last frame (0 while the time scale is 0).
    static float DeltaTime() { return delta_; }
    static float RealDeltaTime() { return realDelta_; }
    /// Scaled seconds since start, in double precision so long waits do not drift.
    static double GameTime() { return gameTime_; }
    static double RealTime() { return realTime_; }
    static float TimeScale() { return timeScale_; }
    /// Sets the global time scale (negative values clamp to 0); a change is told to the listener.
    static void SetTimeScale(float scale);
    /// Told of every change of the time scale, after it took effect: the trace sets itself
    /// here when it opens, to write the change.
    using ScaleListener = void (*)(float scale);
    static void SetScaleListener(ScaleListener listener) { scaleListener_ = listener; }
    /// Frames run so far; the frame being run during a frame.
    static int64_t FrameCount() { return frame_; }

    /// Advances one frame: called by the frame function only.
    static void BeginFrame();
    /// Back to the start (tests and a new run).
    static void Reset();

private:
    static float delta_;
    static float realDelta_;
    static double gameTime_;
    static double realTime_;
    static float timeScale_;
    static int64_t frame_;
    static ScaleListener scaleListener_;
};

}  // namespace engine
