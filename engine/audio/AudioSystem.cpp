/*
 * Routes sound requests to one mixer and runs the clock for delayed plays. Volume, mute and pause
 * are static, so they can be set with no system running and reach the mixer in Start; later
 * changes go through current_. Each frame AfterInput advances the clock and the mixer, then starts
 * the sources whose time has come. Voice number 0 means no voice, and the voice calls ignore it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixer.h"
#include "engine/audio/SilentMixer.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"
#include "engine/platform/AudioHook.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_SYSTEM(AudioSystem, 400);

AudioSystem* AudioSystem::current_ = nullptr;
float AudioSystem::volume_ = 1.0f;
bool AudioSystem::muted_ = false;
bool AudioSystem::paused_ = false;
Event<bool> AudioSystem::onMuted;

namespace {
// The window backend's requests: focus lost or regained, the mute key.
void OnHookPause(bool paused) {
    if (paused) {
        AudioSystem::PauseAll();
    } else {
        AudioSystem::ResumeAll();
    }
}
void OnHookMute(bool muted) { AudioSystem::SetMuted(muted); }
}  // namespace

void AudioSystem::Start(const EngineConfig& config) {
    delayed_.reserve(32);
    clock_ = 0.0;
    lastFrameTime_ = Time::RealTime();
    if (!config.headless) {
        auto sdl = std::make_unique<SdlMixer>();
        std::string error;
        if (sdl->Open(error)) {
            mixer_ = std::move(sdl);
        } else {
            Log::Warning("audio: no sound device (" + error + "), playing silently");
        }
    }
    // Reached with no mixer both in a headless run and after a failed device open, so one fallback
    // serves both.
    if (!mixer_) mixer_ = std::make_unique<SilentMixer>();
    // The hook can only switch these on here; a mute or pause already set through the static calls
    // stays.
    if (AudioHook::Muted()) muted_ = true;
    if (AudioHook::Paused()) paused_ = true;
    ApplyMaster();
    mixer_->SetPaused(paused_);
    current_ = this;
    AudioHook::SetHandlers(&OnHookPause, &OnHookMute);
}

void AudioSystem::Stop() {
    if (current_ == this) {
        current_ = nullptr;
        AudioHook::SetHandlers(nullptr, nullptr);
    }
    delayed_.clear();
    if (mixer_) mixer_->StopAll();
    mixer_.reset();
}

void AudioSystem::AfterInput() {
    const double now = Time::RealTime();
    const double step = now - lastFrameTime_;
    // Moves on even while paused, so the first frame after a resume steps by one frame and not by
    // the whole pause.
    lastFrameTime_ = now;
    if (paused_ || !mixer_) return;
    clock_ += step;
    mixer_->Advance(step);
    // Start what is due; a started source leaves the list (and may schedule again).
    for (size_t i = 0; i < delayed_.size();) {
        // The small margin absorbs rounding in the summed steps: ten steps of 0.1 add up to just
        // under 1.0, yet a play due at 1.0 starts on that frame.
        if (delayed_[i].due <= clock_ + 1e-9) {
            AudioSource* s = delayed_[i].source;
            // Erased before the call, since StartDelayed may change the list. The next entry
            // slides into slot i, so i stays put.
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
            s->StartDelayed();
        } else {
            ++i;
        }
    }
}

void AudioSystem::ApplyMaster() {
    // Muting sends 0 but leaves volume_ alone, so unmuting brings the old level back.
    if (mixer_) mixer_->SetMasterVolume(muted_ ? 0.0f : volume_);
}

void AudioSystem::SetVolume(float volume) {
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN gives 0
    if (current_) current_->ApplyMaster();
}

void AudioSystem::SetMuted(bool muted) {
    const bool changed = muted != muted_;
    muted_ = muted;
    AudioHook::NoteMuted(muted);
    if (current_) current_->ApplyMaster();
    // Raised last, so handlers already see the new state and the mixer has it.
    if (changed) onMuted.Raise(muted);
}

void AudioSystem::PauseAll() {
    paused_ = true;
    if (current_ && current_->mixer_) current_->mixer_->SetPaused(true);
}

void AudioSystem::ResumeAll() {
    paused_ = false;
    if (current_ && current_->mixer_) current_->mixer_->SetPaused(false);
}

uint32_t AudioSystem::StartVoice(const AudioClip& clip, float volume, bool loop, std::string_view traceName) {
    // The trace line comes before the mixer is asked, so it is written even when the result is 0.
    if (Trace::Enabled()) Trace::Write("sound", traceName, clip.Name());
    if (!mixer_) return 0;
    return mixer_->Start(clip, volume > 0.0f ? std::min(volume, 1.0f) : 0.0f, loop);
}

void AudioSystem::StopVoice(uint32_t voice) {
    if (mixer_ && voice != 0) mixer_->Stop(voice);
}

bool AudioSystem::IsPlaying(uint32_t voice) const { return mixer_ && voice != 0 && mixer_->IsPlaying(voice); }

void AudioSystem::SetVoiceVolume(uint32_t voice, float volume) {
    if (mixer_ && voice != 0) mixer_->SetVolume(voice, volume > 0.0f ? std::min(volume, 1.0f) : 0.0f);
}

void AudioSystem::Schedule(AudioSource& source, double seconds) {
    // Keeps at most one entry per source: a new delay replaces the old one.
    Unschedule(source);
    // Due times are on clock_, which stands still while paused. A negative or NaN delay counts as
    // 0.
    delayed_.push_back({&source, clock_ + (seconds > 0.0 ? seconds : 0.0)});
}

void AudioSystem::Unschedule(AudioSource& source) {
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.source == &source; }),
                   delayed_.end());
}

}  // namespace engine
