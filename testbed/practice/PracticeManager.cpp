/*
 * Runs the game as a small state machine over waitingForGuide, playing and lost. The counter's
 * event leads to OnCounterEnded, which resets the round and either opens the tutorial windows or
 * goes straight to Play. OnUpdate then waits for the windows to close, tests new touches against
 * the star and drains timeLeft until Lose. Hit shortens limit and refills timeLeft from it, and
 * the bar shows the ratio of the two. Nothing here clears lost, so an instance plays one game.
 */
#include "testbed/practice/PracticeManager.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/data/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "framework/sound/SoundManager.h"
#include "framework/tutorial/TutorialManager.h"

namespace Tarvelo::Practice {

ENGINE_REGISTER_COMPONENT(PracticeManager, "Tarvelo.Practice.PracticeManager");

// Static, so a later instance in the same process finds the guide already shown and skips it.
bool PracticeManager::guided_ = false;

namespace {
// Tests for a destroyed manager as well as a null one, so callers need just a null check and the
// game runs silently without sound.
Kestro::Sound::SoundManager* LiveSound() {
    Kestro::Sound::SoundManager* s = Kestro::Sound::SoundManager::Instance;
    return s && !s->IsDestroyed() ? s : nullptr;
}
}  // namespace

void PracticeManager::Describe(engine::TypeBuilder<PracticeManager>& b) {
    b.Inherit<Kestro::GameManager>()
        .Field("hud", &PracticeManager::hud)
        .Required()
        .Field("counter", &PracticeManager::counter)
        .Required()
        .Field("target", &PracticeManager::target)
        .Required()
        .Field("scoreText", &PracticeManager::scoreText)
        .Required()
        .Field("timerBar", &PracticeManager::timerBar)
        .Field("timeLimit", &PracticeManager::timeLimit)
        .Field("minTimeLimit", &PracticeManager::minTimeLimit)
        .Field("speedUp", &PracticeManager::speedUp)
        .Field("targetRadius", &PracticeManager::targetRadius)
        .Field("area", &PracticeManager::area)
        .Field("guide", &PracticeManager::guide)
        .Field("pauseButton", &PracticeManager::pauseButton)
        .Validate(&PracticeManager::Check);
}

void PracticeManager::Check(const PracticeManager& m, engine::ValidationReport& report) {
    // The negated comparison also fails for NaN, which `timeLimit <= 0` would let through.
    if (!(m.timeLimit > 0.0f)) report.Fail("timeLimit", "must be above 0");
    // A floor above timeLimit would make the first hit lengthen the timer.
    if (!(m.minTimeLimit > 0.0f) || m.minTimeLimit > m.timeLimit) report.Fail("minTimeLimit", "must be above 0 and at most timeLimit");
    if (m.speedUp < 0.0f) report.Fail("speedUp", "must not be negative");
    if (!(m.targetRadius > 0.0f)) report.Fail("targetRadius", "must be above 0");
    if (m.area.x < 0.0f || m.area.y < 0.0f) report.Fail("area", "must not be negative");
    if (m.guide && !m.pauseButton) report.Fail("pauseButton", "is needed to guide the first game");
}

void PracticeManager::OnCreate() {
    if (engine::Object* t = target.get()) t->Switch(false);
    // Set before the first countdown ends so that ShowTime in OnFirstFrame draws a full bar.
    limit = timeLimit;
    timeLeft = timeLimit;
}

void PracticeManager::OnEnable() {
    // The event belongs to the Counter class, not to the `counter` field, so OnDisable has to
    // remove an equal binding or the event would keep calling this object.
    Tarvelo::Common::Counter::OnCounterEnded.Subscribe(
        Tarvelo::Common::Counter::EndCounter::Bind<&PracticeManager::OnCounterEnded>(this));
}

void PracticeManager::OnDisable() {
    Tarvelo::Common::Counter::OnCounterEnded.Unsubscribe(
        Tarvelo::Common::Counter::EndCounter::Bind<&PracticeManager::OnCounterEnded>(this));
    Kestro::GameManager::OnDisable();
}

void PracticeManager::OnFirstFrame() {
    Kestro::GameManager::OnFirstFrame();
    if (Kestro::Sound::SoundManager* sound = LiveSound()) sound->OnPlayLoopShoot(SoundEnum::bensound_happyrock);
    ShowScore();
    ShowTime();
    if (engine::Animation* a = counter ? counter->Anim() : nullptr) a->SetTrigger("start");
    // The rules first: the panel pauses the game, and the countdown waits until it is closed.
    if (Tarvelo::Common::HUD* h = hud.get()) h->StartTutorial();
    engine::Log::Write("practice: ready");
}

void PracticeManager::OnCounterEnded() {
    // A countdown that ends during play, after a loss or behind the guide must not reset the score
    // and timer.
    if (playing || lost || waitingForGuide) return;
    score = 0;
    limit = timeLimit;
    timeLeft = limit;
    ShowScore();
    MoveTarget();
    if (engine::Object* t = target.get()) t->Switch(true);
    Kestro::Tutorial::TutorialManager* tutorial = Kestro::Tutorial::TutorialManager::Instance();
    if (guide && !guided_ && tutorial && !tutorial->IsDestroyed()) {
        // Set only when the windows can be shown, so a game without a tutorial manager leaves the
        // guide for a later one.
        guided_ = true;
        waitingForGuide = true;
        tutorial->AddWindow("Tap the star before the bar runs out!", target.get(), {.withTouch = true});
        tutorial->AddWindow("Need a break? Pause here.", pauseButton.get(), {.withTouch = true, .newSystem = true});
        tutorial->Show();
        engine::Log::Write("practice: guide");
        return;
    }
    Play();
}

void PracticeManager::Play() {
    waitingForGuide = false;
    playing = true;
    engine::Log::Write("practice: play");
}

void PracticeManager::OnUpdate() {
    if (waitingForGuide) {
        // Play starts once the last window has been put away.
        Kestro::Tutorial::TutorialManager* tutorial = Kestro::Tutorial::TutorialManager::Instance();
        // A missing or destroyed manager counts as closed; otherwise the game would wait for ever.
        if (!tutorial || tutorial->IsDestroyed() || !tutorial->IsInTutorial()) Play();
        // Returns even after Play, so a touch from the frame that closed the guide is not also
        // tested against the star.
        return;
    }
    if (!playing || engine::Time::TimeScale() == 0.0f) return;
    const engine::Camera* cam = engine::Camera::Main();
    engine::Object* t = target.get();
    if (cam && t) {
        const engine::Vec3 at = t->Position();
        for (const engine::Touch& touch : engine::Input::Touches()) {
            if (touch.phase != engine::TouchPhase::Began) continue;
            const engine::Vec3 p = cam->ScreenToWorld({touch.position.x, touch.position.y, 10.0f});
            const float dx = p.x - at.x;
            const float dy = p.y - at.y;
            // Compares squares to avoid a root: with radius 0.6, offsets 0.3 and 0.4 give 0.25
            // against 0.36, a hit.
            if (dx * dx + dy * dy <= targetRadius * targetRadius) {
                Hit();
                // Hit has moved the star, so `at` is stale and a second touch could score at the
                // old place.
                break;
            }
        }
    }
    if (!playing) return;
    timeLeft -= engine::Time::DeltaTime();
    if (timeLeft <= 0.0f) {
        timeLeft = 0.0f;
        ShowTime();
        Lose();
        return;
    }
    ShowTime();
}

void PracticeManager::Hit() {
    ++score;
    if (Kestro::Sound::SoundManager* sound = LiveSound()) sound->OnPlayOneShootSFX(SoundEnumSFX::golpeTierra);
    // With the defaults, 16 hits bring 4.0 down to 1.6; the next would give 1.45 and is held at
    // 1.5.
    limit = limit - speedUp < minTimeLimit ? minTimeLimit : limit - speedUp;
    timeLeft = limit;
    ShowScore();
    MoveTarget();
    engine::Log::Write("practice: hit " + std::to_string(score));
}

void PracticeManager::MoveTarget() {
    engine::Object* t = target.get();
    if (!t) return;
    const engine::Vec3 centre = GetObject().Position();
    t->SetPosition({centre.x + engine::Random::Range(-area.x, area.x), centre.y + engine::Random::Range(-area.y, area.y),
                    t->Position().z});
}

void PracticeManager::Lose() {
    playing = false;
    lost = true;
    if (engine::Object* t = target.get()) t->Switch(false);
    engine::Log::Write("practice: game over, score " + std::to_string(score));
    // The flags are already set, so code reached from the event sees a finished game.
    GameOverEvent();
    if (Tarvelo::Common::HUD* h = hud.get()) h->ShowGameOver();
}

void PracticeManager::ShowScore() {
    if (engine::Text* s = scoreText.get()) s->SetInt(score);
}

void PracticeManager::ShowTime() {
    if (engine::Image* bar = timerBar.get()) bar->SetFillAmount(limit > 0.0f ? timeLeft / limit : 0.0f);
}

}  // namespace Tarvelo::Practice
