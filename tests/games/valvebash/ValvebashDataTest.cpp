// Scene data of the leak-repair game checked when it loads: touchable thieves and breaches carry
// their tag, their component and a ray body together; counts that would break the game are refused
// with the file, the object and the field; and the real scene and controllers hold what the game needs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <string>
#include <vector>

#include "engine/animation/AnimationControllerLibrary.h"
#include "engine/scene/ObjectData.h"
#include "engine/scene/SceneLoader.h"
#include "tests/games/valvebash/ValvebashFixture.h"

namespace valvebash_test {
namespace {

using testing_support::Replaced;

// Loads scene texts and compares the loader's refusals with the messages expected, then checks
// that the shipped files agree with each other. Two small scenes and the real one must first load
// as they stand; each case then changes one piece of text and must be refused for that reason. The
// last two tests read the animation controllers, the first thief's template and the tutorial
// picture, where a mismatch between files would otherwise only show up in play.
class ValvebashDataTest : public ValvebashTest {
protected:
    /// Loads a scene text; "" when it is accepted, else the refusal.
    std::string Refusal(const std::string& text) { return testing_support::SceneRefusal(World(), text); }
};

// The cases change this text by matching pieces of it, and the one that removes the body spans two
// lines with their indentation. A change of layout here has to be made in that case too. One
// particle object serves all three particle fields, which keeps the scene small.
const std::string kThief = R"({"objects": [{"name": "Thief", "tag": "Enemy", "components": [
    {"type": "Tarvelo.Valvebash.Huachicolero", "hitsToDefeat": 3, "tubeBreachPosition": "Thief/Point",
     "stuntStars": "Thief/Puff", "hitDirt": "Thief/Puff", "groundParticles": "Thief/Puff"},
    {"type": "Animation", "controller": "ValvebashThief"},
    {"type": "AudioSource"},
    {"type": "BoxShape3D"}],
  "children": [{"name": "Point"}, {"name": "Puff", "components": [{"type": "ParticleSystem", "sprite": "Valvebash/dust"}]}]}]})";

// A Touch breach of three taps. Its two bar images sit under a world-space canvas and are named by
// their full path from the root. As with the thief, the cases match pieces of this text, so
// spacing and key order count.
const std::string kBreach = R"({"objects": [{"name": "Leak", "tag": "Breach", "components": [
    {"type": "Animation", "controller": "ValvebashBreach"},
    {"type": "Tarvelo.Valvebash.Breach", "repairMode": "Touch", "hitsToBeRepaired": 3, "splash": "Leak/Puff",
     "stones": "Leak/Puff", "fullRepairImage": "Leak/Bar/Fill", "emptyRepairImage": "Leak/Bar/Back"},
    {"type": "BoxShape3D"}],
  "children": [{"name": "Puff", "components": [{"type": "ParticleSystem", "sprite": "Valvebash/dust"}]},
               {"name": "Bar", "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
                "children": [{"name": "Fill", "components": [{"type": "Image"}]},
                             {"name": "Back", "components": [{"type": "Image"}]}]}]}]})";

TEST_F(ValvebashDataTest, TouchablePiecesAreRefusedWithoutTheirTagComponentOrBody) {
    // Both scenes must load unchanged first; only then does a refusal below come from the one edit
    // of its case.
    EXPECT_EQ(Refusal(kThief), "");
    EXPECT_EQ(Refusal(kBreach), "");
    // Each case breaks one rule. The expected message is a part of the refusal, and some cases
    // spell out its start as well: file, object path and component. The case of 21 taps marks the
    // upper limit: triggers count from zero, so it would need touched20, while 20 taps end at
    // touched19. The hold of 0 s is tried in Hold mode, the mode that uses the duration.
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"thief not tagged", Replaced(kThief, R"("tag": "Enemy")", R"("tag": "Untagged")"),
         "scenes/case.json: Thief: Tarvelo.Valvebash.Huachicolero: the object carries Tarvelo.Valvebash.Huachicolero but is "
         "tagged \"Untagged\""},
        {"a part tagged Enemy", Replaced(kThief, R"({"name": "Point"})", R"({"name": "Point", "tag": "Enemy"})"),
         "object \"Thief/Point\" is tagged \"Enemy\" but carries no Tarvelo.Valvebash.Huachicolero"},
        {"thief without a body", Replaced(kThief, R"(,
    {"type": "BoxShape3D"}],
  "children": [{"name": "Point"})", R"(],
  "children": [{"name": "Point"})"),
         "no BoxShape3D or SphereShape3D for the touch ray to hit"},
        {"thief without hits", Replaced(kThief, R"("hitsToDefeat": 3)", R"("hitsToDefeat": 0)"),
         "Tarvelo.Valvebash.Huachicolero.hitsToDefeat: must be at least 1 (found 0)"},
        {"thief without its controller's object", Replaced(kThief, R"({"type": "Animation", "controller": "ValvebashThief"},)", ""),
         "a thief needs an Animation on its own object"},
        {"breach not tagged", Replaced(kBreach, R"("tag": "Breach")", R"("tag": "Enemy")"),
         "the object carries Tarvelo.Valvebash.Breach but is tagged \"Enemy\""},
        {"breach without taps", Replaced(kBreach, R"("hitsToBeRepaired": 3)", R"("hitsToBeRepaired": 0)"),
         "scenes/case.json: Leak: Tarvelo.Valvebash.Breach.hitsToBeRepaired: must be at least 1 (found 0)"},
        {"more taps than the controller has triggers", Replaced(kBreach, R"("hitsToBeRepaired": 3)", R"("hitsToBeRepaired": 21)"),
         "controllers/ValvebashBreach.json has no trigger \"touched20\""},
        {"a hold of no time", Replaced(kBreach, R"("repairMode": "Touch")", R"("repairMode": "Hold", "holdDuration": 0)"),
         "Tarvelo.Valvebash.Breach.holdDuration: a Hold breach needs a hold above 0 s"},
    };
    for (const auto& c : cases) {
        const std::string refusal = Refusal(c.text);
        // Looking for a part of the text lets the wording around it change. An accepted scene
        // gives an empty refusal, in which no message can be found, so a rule that stopped working
        // fails here too.
        EXPECT_NE(refusal.find(c.message), std::string::npos) << c.name << ": " << refusal;
    }
}

TEST_F(ValvebashDataTest, TheSceneIsRefusedWithTooFewCountersAPoolOfSomethingElseOrAStrayTouchTag) {
    std::string scene;
    // This is the scene the game plays, not a copy kept for the test, so an edit to it is checked
    // as well.
    ASSERT_TRUE(engine::SceneLoader::ReadFile(engine::SceneLoader::AssetDir() + "/scenes/Valvebash.json", scene));
    MakeSoundManager();
    EXPECT_EQ(Refusal(scene), "");
    // The pieces to replace must match the spacing and key order of the scene file. Removing one
    // label leaves three for four thief kinds; the tag cases put a touch tag on scenery that has
    // no matching component.
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"three counters", Replaced(scene, "\"GameUI/Counters/Valiente/Count\",", ""),
         "scenes/case.json: Valvebash: Tarvelo.Valvebash.ValvebashGameplay.enemyCountText: needs 4 labels, one per thief "
         "kind (Valiente, cavaducto, fortachon, cuelloblanco); found 3"},
        {"a pool of thief parts", Replaced(scene, R"("objectTemplate": "ValvebashBreach")", R"("objectTemplate": "ValvebashThiefParts")"),
         "Tarvelo.Valvebash.BreachPool.objectTemplate: template \"ValvebashThiefParts\" has no Tarvelo.Valvebash.Breach on its root"},
        {"no drain interval", Replaced(scene, R"("reductionFrequence": 0.5)", R"("reductionFrequence": 0)"),
         "Tarvelo.Valvebash.ValvebashGameplay.reductionFrequence: seconds between drain ticks must be above 0"},
        {"a rock tagged Enemy", Replaced(scene, R"("name": "Background",)", R"("name": "Background", "tag": "Enemy",)"),
         "scenes/case.json: Background: tagged \"Enemy\" but carries no Tarvelo.Valvebash.Huachicolero; a touch on it "
         "would hit nothing"},
        {"a pit tagged Breach", Replaced(scene, R"("name": "Pit",)", R"("name": "Pit", "tag": "Breach",)"),
         "scenes/case.json: Pipeline/Spot (0)/Pit: tagged \"Breach\" but carries no Tarvelo.Valvebash.Breach"},
    };
    // The stray tag on the pit must be reported with its whole path, Pipeline/Spot (0)/Pit,
    // because a bare name would not say which spot it belongs to.
    for (const auto& c : cases) {
        const std::string refusal = Refusal(c.text);
        EXPECT_NE(refusal.find(c.message), std::string::npos) << c.name << ": " << refusal;
    }
}

TEST_F(ValvebashDataTest, TheControllersHaveWhatTheThievesAndBreachesSet) {
    using Type = engine::AnimationController::ParameterType;
    std::string error;
    auto thief = engine::AnimationControllerLibrary::Load("ValvebashThief", error);
    ASSERT_NE(thief, nullptr) << error;
    // The kind of each parameter matters as well as its name: beat carries a number, since a thief
    // has more than one hit animation, while the others are fired once.
    const std::pair<const char*, Type> thiefParameters[] = {
        {"show", Type::Trigger}, {"beat", Type::Int}, {"defeated", Type::Trigger}, {"break", Type::Trigger}};
    for (const auto& [name, type] : thiefParameters) {
        const int i = thief->FindParameter(name);
        // A missing name gives a negative index, which the cast below would turn into a huge one,
        // so the test has to stop here.
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(thief->Parameters()[static_cast<size_t>(i)].type, type) << name;
    }
    // The break and the defeat both end by handing the spot back; the break breaks the pipe once.
    auto calls = [&](const char* clip, const char* operation) {
        // Adds up the events with this operation over the clips of that name. An unknown clip also
        // gives 0, so a count of 0 proves something only for a clip known to exist.
        int n = 0;
        for (const auto& c : thief->Clips()) {
            if (c.name != clip) continue;
            for (const auto& e : c.events) n += e.operation == operation ? 1 : 0;
        }
        return n;
    };
    // Two such events in the clip would open two breaches for one break; none would let the thief
    // leave without a leak.
    EXPECT_EQ(calls("break", "BreakTube"), 1);
    // Without this event the thief would never leave after its break, and the spot would stay
    // taken.
    EXPECT_EQ(calls("break", "DisableSceneObject"), 1);
    EXPECT_EQ(calls("defeated", "DisableSceneObject"), 1);
    // The check above found another event in this clip, so the zero here means that the clip
    // exists and does not break the pipe.
    EXPECT_EQ(calls("defeated", "BreakTube"), 0);
    // Nothing leads from the defeat to the break.
    const int defeated = thief->FindState("Defeated");
    // A state lists its transitions as indices into the controller's shared table, so each one is
    // looked up there for its target.
    for (int t : thief->States()[static_cast<size_t>(defeated)].transitions) {
        EXPECT_NE(thief->Transitions()[static_cast<size_t>(t)].to, thief->FindState("Break"));
    }
    // Transitions from any state also apply while the defeat plays, so they must not lead to the
    // break either; checking the state's own list alone would miss them.
    for (int t : thief->AnyStateTransitions()) {
        EXPECT_NE(thief->Transitions()[static_cast<size_t>(t)].to, thief->FindState("Break"));
    }

    auto breach = engine::AnimationControllerLibrary::Load("ValvebashBreach", error);
    ASSERT_NE(breach, nullptr) << error;
    const int active = breach->FindParameter("active");
    ASSERT_GE(active, 0);
    // A breach keeps this one set while it is open, so it has to be a Bool; a trigger would not
    // hold its value.
    EXPECT_EQ(breach->Parameters()[static_cast<size_t>(active)].type, Type::Bool);
    // Tap n sets touched(n-1), so touched0 to touched19 allow breaches of up to 20 taps.
    for (int n = 0; n < 20; ++n) EXPECT_GE(breach->FindParameter("touched" + std::to_string(n)), 0) << n;
}

TEST_F(ValvebashDataTest, TheTutorialPictureAsksForTheTapsOfTheFirstThief) {
    // The first phase of a game releases from the first pool only: its thief is the one a new player
    // meets, and the picture's tap badge ("x<n>") must ask for its hits.
    const std::string dir = engine::SceneLoader::AssetDir();
    std::string text;
    ASSERT_TRUE(engine::SceneLoader::ReadFile(dir + "/scenes/Valvebash.json", text));
    const nlohmann::json scene = nlohmann::json::parse(text);
    std::string first;
    for (const auto& o : scene["objects"]) {
        // An object may come without a name, so value() supplies an empty one. The [] lookups on
        // this constant document have no such default and need their key to be there.
        if (o.value("name", "") != "Valvebash") continue;
        for (const auto& c : o["components"]) {
            if (c["type"] == "Kestro.BaseGames.WhacAmole.WhacAmoleBehaviour") {
                // The entry is a template's name, and the file read next is found by it.
                first = c["enemiesTemplates"][0].get<std::string>();
            }
        }
    }
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(engine::SceneLoader::ReadFile(dir + "/templates/" + first + ".json", text));
    const nlohmann::json thief = nlohmann::json::parse(text);
    // Stays 0 if the template has no thief component, and the assert below then stops the test
    // before the picture is compared with a meaningless number.
    int hits = 0;
    for (const auto& c : thief["components"]) {
        if (c["type"] == "Tarvelo.Valvebash.Huachicolero") hits = c["hitsToDefeat"].get<int>();
    }
    ASSERT_GT(hits, 0) << first;

    ASSERT_TRUE(engine::SceneLoader::ReadFile(dir + "/art/UI/Tutorial/tutorialValvebash.svg", text));
    // Every text "x<digits>" in the picture is the badge (drawn twice: outline and fill).
    int badges = 0;
    // For ">x3</text>" the match stands on ">", the digits begin two characters later and the
    // closing tag must follow them directly. The next search starts behind the "x".
    for (size_t at = text.find(">x"); at != std::string::npos; at = text.find(">x", at + 2)) {
        const size_t digits = at + 2;
        size_t end = digits;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        // Skips an "x" without digits and a number followed by anything but the closing tag, so
        // other words that begin with x are not taken for the badge.
        if (end == digits || text.compare(end, 7, "</text>") != 0) continue;
        EXPECT_EQ(std::stoi(text.substr(digits, end - digits)), hits) << first;
        ++badges;
    }
    // If the badge were missing or drawn as a shape, the loop would compare nothing and pass; this
    // makes that a failure.
    EXPECT_GT(badges, 0);
}

}  // namespace
}  // namespace valvebash_test
