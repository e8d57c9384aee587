// The game-manager base and the product singleton: the opening before the first frame, silence when
// disabled, the game-over event, the forwarding operations with services present, missing or gone,
// and a stage's best result.
#include <string>

#include "engine/audio/AudioSource.h"
#include "framework/CommonGameManager.h"
#include "framework/GameManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/transition/CharTransition.h"
#include "tests/framework/transition/ShellFixture.h"

namespace shell_test {
namespace {

using Kestro::Sound::SoundManager;
using Kestro::UI::CharTransition;
using Product = Tarvelo::Common::GameManager;

// An instance is bound to the static event by its address, so it must be unsubscribed before it
// goes out of scope.
struct Listener {
    int heard = 0;
    void Heard() { ++heard; }
};

/// Exposes the base's protected raise.
class LosingManager : public Kestro::GameManager {
public:
    void Lose() { GameOverEvent(); }
};

// Fixture with two scenes, "a" and "b", that hold the same manager object. A change of scene shows
// in the active scene's name, and Manager() works in either.
class GameManagerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Write("a", ManagerObject());
        Write("b", ManagerObject());
    }
    // Looks the manager up anew at each call and doesn't check for null: a scene with a "Manager"
    // object must be active. Don't keep the reference across a change of scene, which brings
    // another manager.
    Kestro::GameManager& Manager() { return *Find("Manager")->FindComponent<Kestro::GameManager>(); }
    // Needs a live SoundManager, since the instance is used unchecked. False proves all four
    // channels silent; true proves no more than one of them playing.
    static bool AnyChannelPlaying() {
        SoundManager* s = SoundManager::Instance;
        return s->IsPlayingMusic() || s->IsPlayingAmbient() || s->IsPlayingSFX() || s->IsPlayingUI();
    }
};

TEST_F(GameManagerTest, TheProductSingletonIsMadeOnceAndKeepsItsServices) {
    Product* first = Product::Instance();
    EXPECT_EQ(Product::Instance(), first);
    EXPECT_EQ(first->CharTransition(), nullptr);
    // Before the start-up scene handed it a transition, a change of scene does nothing.
    first->ActiveTransition("b", "Default");
    Boot("a");
    // Longer than the 120 frames given below to a change that does happen, so a change still
    // pending from the call above would show by now.
    Frames(130);
    EXPECT_EQ(World().ActiveSceneName(), "a");

    first->SetCharTransition(CharTransition::Instance);
    first->SetSoundManager(SoundManager::Instance);
    // Read through Instance() again rather than `first`, to show that the setters changed the
    // shared object.
    EXPECT_EQ(Product::Instance()->CharTransition(), CharTransition::Instance);
    EXPECT_EQ(Product::Instance()->SoundManager(), SoundManager::Instance);
    engine::Trace::ClearCaptured();
    Product::Instance()->ActiveTransition("b", "Default");  // with a scene: close and change
    EXPECT_TRUE(Traced("trigger Transition init"));
    Frames(120);
    EXPECT_EQ(World().ActiveSceneName(), "b");
    // Without this the "init" line of the change to "b" would still be captured and the last check
    // would fail.
    engine::Trace::ClearCaptured();
    Product::Instance()->ActiveTransition("", "Default");  // without: open
    EXPECT_TRUE(Traced("trigger Transition final"));
    EXPECT_FALSE(Traced("trigger Transition init"));
}

TEST_F(GameManagerTest, AStagesBestResultIsReadWithADefaultOfZero) {
    EXPECT_EQ(Product::Instance()->GetRecordStage("valvebash"), 0);
    // The stage's name is itself the key of the stored value. The other stage still reads 0
    // afterwards.
    engine::KeyValueStore::SetInt("valvebash", 1234);
    EXPECT_EQ(Product::Instance()->GetRecordStage("valvebash"), 1234);
    EXPECT_EQ(Product::Instance()->GetRecordStage("tankrush"), 0);
}

TEST_F(GameManagerTest, DisablingAManagerSilencesEveryChannel) {
    Boot("a");
    SoundManager* s = SoundManager::Instance;
    ASSERT_NE(s, nullptr);
    s->OnPlayAmbient(SoundEnumAmbient::Forest2);
    s->OnPlayLoopShoot(SoundEnum::Rich_music);
    s->OnPlayOneShootSFX(SoundEnumSFX::Splash);
    s->OnPlayOneShootUI(SoundEnumUI::fd1);
    // Joined with && so that every channel is known to sound first; otherwise the silence checked
    // next would prove nothing.
    EXPECT_TRUE(s->IsPlayingMusic() && s->IsPlayingAmbient() && s->IsPlayingSFX() && s->IsPlayingUI());
    Manager().SetEnabled(false);
    EXPECT_FALSE(AnyChannelPlaying());

    // A scene change silences the old scene's sounds too: its manager is disabled on the way out.
    Manager().SetEnabled(true);
    // Music alone is enough here: the other three channels are still silent from the first half.
    s->OnPlayLoopShoot(SoundEnum::Rich_music);
    ASSERT_TRUE(World().LoadScene("b"));
    Frames(1);
    EXPECT_FALSE(AnyChannelPlaying());
}

TEST_F(GameManagerTest, TheGameOverEventReachesItsSubscribersOnly) {
    Boot("a");
    auto* manager = Find("Manager")->AttachComponent<LosingManager>();
    manager->Lose();  // nobody listens: nothing happens
    Listener a;
    Listener b;
    // The event is static, so it doesn't matter which manager raises it: the one attached here
    // serves for all.
    Kestro::GameManager::gameOverEvent.Subscribe(Kestro::GameManager::GameManagerEvent::Bind<&Listener::Heard>(&a));
    Kestro::GameManager::gameOverEvent.Subscribe(Kestro::GameManager::GameManagerEvent::Bind<&Listener::Heard>(&b));
    manager->Lose();
    // A newly built delegate removes the earlier one, so delegates match by object and method.
    // Both listeners bind the same method, and `b` must stay subscribed.
    Kestro::GameManager::gameOverEvent.Unsubscribe(Kestro::GameManager::GameManagerEvent::Bind<&Listener::Heard>(&a));
    manager->Lose();
    // Must come before the test ends, or the static event would keep pointers to dead locals.
    Kestro::GameManager::gameOverEvent.Unsubscribe(Kestro::GameManager::GameManagerEvent::Bind<&Listener::Heard>(&b));
    // Of the three raises, the first had no listeners, the second reached both and the third
    // reached `b`: 1 and 2.
    EXPECT_EQ(a.heard, 1);
    EXPECT_EQ(b.heard, 2);
}

TEST_F(GameManagerTest, ForwardingGoesToTheServicesItHolds) {
    Boot("a");
    Kestro::GameManager& m = Manager();
    m.SetSoundManager(SoundManager::Instance);
    m.SetCharTransition(CharTransition::Instance);
    engine::Trace::ClearCaptured();
    m.ShootAudio(SoundEnum::Splash);
    m.ShootLoopAudio(SoundEnum::Rich_music);
    EXPECT_EQ(TraceSince(), "sound sfx Splash; sound music Rich_music");
    m.StopLoopAudio(SoundEnum::Rich_music);
    EXPECT_FALSE(SoundManager::Instance->IsPlayingMusic());
    // The overload that takes a kind of sound stops that channel, whichever sound it plays.
    m.StopLoopAudio(Kestro::Sound::SoundType::SFX);
    EXPECT_FALSE(SoundManager::Instance->IsPlayingSFX());
    // Called by name with the sound as text. The sound decides the channel: Splash went to sfx
    // above, fd1 goes to ui.
    EXPECT_TRUE(m.CallOperation("ShootAudio", std::string("fd1")));
    // TraceSince gives what came after its previous call, so this also shows that the two stops
    // traced nothing.
    EXPECT_EQ(TraceSince(), "sound ui fd1");
    m.ActiveTransitionWithOutChange("Default");
    EXPECT_EQ(TraceSince(), "trigger Transition init");
    m.ActiveTransition("", "Default");
    EXPECT_EQ(TraceSince(), "trigger Transition final");
}

TEST_F(GameManagerTest, MissingOrDestroyedServicesAreSkipped) {
    // A scene started without the start-up scene: no transition to open, no sound manager to stop.
    ASSERT_TRUE(World().ActivateSceneNow("a"));
    Frames(2);
    Kestro::GameManager& m = Manager();
    // From here to the disabling, each call meets a missing service and must return without an
    // exception.
    m.ShootAudio(SoundEnum::Splash);
    m.ShootLoopAudio(SoundEnum::Rich_music);
    m.StopLoopAudio(SoundEnum::Rich_music);
    m.StopLoopAudio(Kestro::Sound::SoundType::UI);
    m.ActiveTransition("b", "Default");
    m.ActiveTransitionWithOutChange("Default");
    m.AddWindowTutorial("hello", nullptr);
    m.Show();
    m.SetEnabled(false);
    EXPECT_TRUE(Logged("ActiveTransitionWithOutChange without a scene transition"));
    EXPECT_TRUE(Logged("AddWindowTutorial without a tutorial manager"));
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);

    // Services held by the manager and then destroyed read as gone.
    World().Clear();
    // Going through "startup" first gives "a" live service instances, which the part above lacked.
    ASSERT_TRUE(World().ActivateSceneNow("startup"));
    ASSERT_TRUE(World().LoadScene("a"));
    Frames(2);
    Kestro::GameManager& n = Manager();
    n.SetSoundManager(SoundManager::Instance);
    n.SetCharTransition(CharTransition::Instance);
    World().Destroy(&SoundManager::Instance->GetObject());
    World().Destroy(&CharTransition::Instance->GetObject());
    Frames(1);
    // The manager's getters must give null here, not a pointer to the destroyed component.
    EXPECT_EQ(n.SoundManager(), nullptr);
    EXPECT_EQ(n.CharTransition(), nullptr);
    n.ShootAudio(SoundEnum::Splash);
    n.ActiveTransition("b", "Default");
    n.SetEnabled(false);
    // Again longer than a working change needs, so staying in "a" shows that none was started.
    Frames(130);
    EXPECT_EQ(World().ActiveSceneName(), "a");
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
}

}  // namespace
}  // namespace shell_test
