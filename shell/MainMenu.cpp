/*
 * Turns a three-position wheel in answer to swipes and shows the card that belongs to the position
 * reached. A swipe handler reads the resting angle, picks the next game and target from it, and
 * starts a routine that steps the wheel until Snap fixes it on the target. typeOfGame changes when
 * the turn starts, the card only when it ends. turning_ ties these together: a swipe sets it, Snap
 * or OnDisable clears it, and no second turn starts while it is set.
 */
#include "shell/MainMenu.h"

#include <string>

#include "engine/data/Log.h"
#include "engine/math/Quat.h"
#include "framework/input/StandardInput.h"
#include "framework/sound/SoundManager.h"
#include "shell/SceneChange.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(MainMenu, "Tarvelo.Common.MainMenu");

namespace {
constexpr size_t kCards = 3;

// Null when there is no manager or it is already destroyed, so callers test the result before each
// use.
Kestro::Sound::SoundManager* LiveSound() {
    Kestro::Sound::SoundManager* s = Kestro::Sound::SoundManager::Instance;
    return s && !s->IsDestroyed() ? s : nullptr;
}
}  // namespace

void MainMenu::Describe(engine::TypeBuilder<MainMenu>& b) {
    b.Field("myAnimation", &MainMenu::myAnimation)
        .Field("tubos", &MainMenu::tubos)
        .Required()
        .Field("rotateSpeed", &MainMenu::rotateSpeed)
        .Field("myGameImage", &MainMenu::myGameImage)
        .Operation("InitButton", &MainMenu::InitButton)
        .Operation("OnLeftSwipe", &MainMenu::OnLeftSwipe)
        .Operation("OnRightSwipe", &MainMenu::OnRightSwipe)
        .Operation("ChangeGameImage", &MainMenu::ChangeGameImageOperation)
        .Validate(&MainMenu::Check);
}

void MainMenu::Check(const MainMenu& m, engine::ValidationReport& report) {
    if (m.myGameImage.size() < kCards) {
        report.Fail("myGameImage", "needs three cards (Tarvelo, Tankrush, Deepline), found " +
                                       std::to_string(m.myGameImage.size()));
    }
    // Bounded by the list's size as well as kCards, since a list found too short above is still
    // examined here. Entries past the third are not checked.
    for (size_t i = 0; i < m.myGameImage.size() && i < kCards; ++i) {
        if (!m.myGameImage[i]) report.Fail("myGameImage", "card " + std::to_string(i) + " is unset");
    }
    if (m.rotateSpeed < 0.0f) report.Fail("rotateSpeed", "must be 0 or more seconds");
}

void MainMenu::OnEnable() {
    Kestro::StandardInput::onLeftSwipe.Subscribe(engine::Delegate<void()>::Bind<&MainMenu::OnLeftSwipe>(this));
    Kestro::StandardInput::onRightSwipe.Subscribe(engine::Delegate<void()>::Bind<&MainMenu::OnRightSwipe>(this));
}

void MainMenu::OnDisable() {
    Kestro::StandardInput::onLeftSwipe.Unsubscribe(engine::Delegate<void()>::Bind<&MainMenu::OnLeftSwipe>(this));
    Kestro::StandardInput::onRightSwipe.Unsubscribe(engine::Delegate<void()>::Bind<&MainMenu::OnRightSwipe>(this));
    if (Kestro::Sound::SoundManager* s = LiveSound()) s->StopLoopShoot(Kestro::Sound::SoundType::Music);
    // A stopped routine never reaches Snap, so turning_ has to be cleared here; otherwise
    // BeginSwipe would refuse every swipe after the menu is enabled again.
    StopRoutine(turn_);
    turn_ = {};
    turning_ = false;
}

void MainMenu::OnFirstFrame() {
    ChangeGameImage(TypeOfGame::Tarvelo);
    Kestro::Sound::SoundManager* s = LiveSound();
    if (s && !s->IsPlayingMusic()) s->OnPlayOneShootMusic(SoundEnumMusic::bensound_happyrock);
    SceneChange::Open();
}

void MainMenu::InitButton() {
    if (engine::Animation* a = myAnimation.get()) a->SetTrigger("UpInicio");
}

float MainMenu::WheelAngle() const {
    const engine::Object* wheel = tubos.get();
    if (!wheel) return 0.0f;
    float z = wheel->LocalAngles().z;
    // A wheel a hair short of a full turn is at 0, not at 360: the turns' end tests rely on it.
    if (z > 359.0f) z -= 360.0f;
    return z;
}

void MainMenu::Step(float degrees) {
    if (engine::Object* wheel = tubos.get()) {
        wheel->SetLocalRotation(wheel->LocalRotation() * engine::Quat::FromEuler({0.0f, 0.0f, degrees}));
    }
}

void MainMenu::Snap(float limit) {
    if (engine::Object* wheel = tubos.get()) {
        const engine::Vec3 e = wheel->LocalAngles();
        // The position is read before the angles are set and written back afterwards, so the snap
        // changes only the rotation.
        const engine::Vec3 p = wheel->LocalPosition();
        wheel->SetLocalAngles({e.x, e.y, limit});
        wheel->SetLocalPosition(p);
    }
    turning_ = false;
    turn_ = {};
    ChangeGameImage(typeOfGame);
}

engine::Routine MainMenu::RotateLeftCorroutine(float limit) {
    for (;;) {
        const float z = WheelAngle();
        // The test includes the limit itself, so a turn from 0 to 120 can step on to 130 before
        // the loop ends; Snap then sets exactly 120.
        if (!(z <= limit)) break;
        // A full turn needs its own end test: WheelAngle reads 360 as about 0, which is always
        // below the limit, so the test above would never stop the loop. From 240 the wheel steps
        // through 350 and stops here at about 0.
        if (limit == 360.0f && z > -1.0f && z < 1.0f) break;
        Step(kStep);
        co_await engine::Wait(rotateSpeed);
    }
    if (limit == 360.0f) limit = 0.0f;
    Snap(limit);
}

engine::Routine MainMenu::RotateRightCorroutine(float limit) {
    for (;;) {
        float z = WheelAngle();
        // Going down to 0, the wheel must stop near 0 itself, because the next step would read as
        // 350 and the turn would go on.
        if (limit == 0.0f) {
            if (z > -1.0f && z < 1.0f) break;
        } else {
            // At 0 the wheel is at a full turn: it steps down through 350 towards the target.
            if (z >= -0.1f && z <= 0.1f) z = 360.0f;
            else if (z < 0.0f) z += 360.0f;
            // From 0 to 240 the angle counts as 360, then 350 and so on down; at 240 one more step
            // may follow, to 230, before Snap sets 240.
            if (!(z >= limit)) break;
        }
        Step(-kStep);
        co_await engine::Wait(rotateSpeed);
    }
    if (limit == 0.0f) limit = 360.0f;
    Snap(limit);
}

bool MainMenu::BeginSwipe(const char* line) {
    engine::Log::Write(line);
    // One turn at a time: a second routine would fight the first, and the card would not match.
    return !turning_ && tubos.get() != nullptr;
}

void MainMenu::OnLeftSwipe() {
    if (BeginSwipe("OnLeftSwipe")) {
        const float z = WheelAngle();
        float target = 120.0f;
        typeOfGame = TypeOfGame::Tankrush;
        // The windows of one degree either side absorb rounding in the wheel's rotation. Left
        // swipes go 0 to 120, 120 to 240 and 240 to 360; an angle outside both windows is treated
        // as the start position 0.
        if (z > 119.0f && z < 121.0f) {
            typeOfGame = TypeOfGame::Deepline;
            target = 240.0f;
        } else if (z > 239.0f && z < 241.0f) {
            typeOfGame = TypeOfGame::Tarvelo;
            target = 360.0f;
        }
        // Set before the routine starts, so that this line can never overwrite the reset made by
        // Snap.
        turning_ = true;
        turn_ = StartRoutine(RotateLeftCorroutine(target));
    }
    if (Kestro::Sound::SoundManager* s = LiveSound()) s->OnPlayOneShootUI(SoundEnumUI::engranaje);
}

void MainMenu::OnRightSwipe() {
    if (BeginSwipe("OnRightSwipe")) {
        const float z = WheelAngle();
        float target = 240.0f;
        typeOfGame = TypeOfGame::Deepline;
        // The left swipe's order reversed: 0 goes to 240, 240 to 120 and 120 to 0.
        if (z > 119.0f && z < 121.0f) {
            typeOfGame = TypeOfGame::Tarvelo;
            target = 0.0f;
        } else if (z > 239.0f && z < 241.0f) {
            typeOfGame = TypeOfGame::Tankrush;
            target = 120.0f;
        }
        turning_ = true;
        turn_ = StartRoutine(RotateRightCorroutine(target));
    }
    if (Kestro::Sound::SoundManager* s = LiveSound()) s->OnPlayOneShootUI(SoundEnumUI::engranaje);
}

void MainMenu::ChangeGameImage(TypeOfGame type) {
    // All cards go off before the index is checked, so a type without a card leaves none showing,
    // with a log line.
    for (size_t i = 0; i < kCards && i < myGameImage.size(); ++i) {
        if (GameImage* card = myGameImage[i].get()) card->GetObject().Switch(false);
    }
    const auto index = static_cast<size_t>(type);
    GameImage* shown = index < myGameImage.size() ? myGameImage[index].get() : nullptr;
    if (!shown) {
        engine::Log::Write("MainMenu: no card for game " + std::to_string(static_cast<int>(type)));
        return;
    }
    shown->GetObject().Switch(true);
}

}  // namespace Tarvelo::Common
