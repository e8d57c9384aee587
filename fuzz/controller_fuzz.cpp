// The animation-controller parser: the input is controllers/fuzz.json given to
// AnimationController::Parse. A controller that parses must hold together (every index in
// range, every number finite) and is then played for 30 frames on an object with the paths it
// animates, each carrying a text, an image and a fade group, while its parameters are set.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationController.h"
#include "engine/app/Engine.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "FuzzSupport.h"
#include "JsonMutator.h"

namespace {

using Controller = engine::AnimationController;

void Check(bool holds, const char* rule) {
    if (!holds) fuzz::Fail(rule, "");
}

void CheckWhole(const Controller& c) {
    const int states = static_cast<int>(c.States().size());
    const int parameters = static_cast<int>(c.Parameters().size());
    Check(states > 0 && c.DefaultState() >= 0 && c.DefaultState() < states, "the default state is a state");
    for (const Controller::State& s : c.States()) {
        Check(s.clip >= -1 && s.clip < static_cast<int>(c.Clips().size()), "a state's clip is a clip");
        Check(std::isfinite(s.speed) && s.speed >= 0.0f, "a state's speed is finite and 0 or more");
        for (int t : s.transitions) Check(t >= 0 && t < static_cast<int>(c.Transitions().size()), "a transition index is in range");
    }
    for (const Controller::Transition& t : c.Transitions()) {
        Check(t.from == Controller::kAnyState || (t.from >= 0 && t.from < states), "a transition leaves a state");
        Check(t.to >= 0 && t.to < states, "a transition enters a state");
        Check(std::isfinite(t.exitTime) && t.exitTime >= 0.0f, "an exit time is finite and 0 or more");
        for (const Controller::Condition& cond : t.conditions) {
            Check(cond.parameter >= 0 && cond.parameter < parameters, "a condition tests a parameter");
        }
    }
    for (const Controller::Clip& clip : c.Clips()) {
        Check(std::isfinite(clip.length) && clip.length > 0.0f, "a clip's length is finite and above 0");
        Check(clip.firstCurve + clip.curveCount <= c.Curves().size(), "a clip's curves are curves");
        for (const Controller::Event& e : clip.events) {
            Check(std::isfinite(e.time) && e.time >= 0.0f && e.time <= clip.length, "an event lies within its clip");
        }
    }
    for (const Controller::Curve& curve : c.Curves()) {
        Check(curve.path >= 0 && curve.path < static_cast<int>(c.Paths().size()), "a curve's path is a path");
        Check(!curve.keys.empty(), "a curve has keys");
        for (const Controller::Key& k : curve.keys) Check(std::isfinite(k.time) && std::isfinite(k.value), "keys are finite");
        if (curve.property == Controller::Property::Text) {
            for (const Controller::Key& k : curve.keys) {
                Check(k.value >= 0.0f && k.value < static_cast<float>(curve.texts.size()), "a text key names one of its texts");
            }
        }
    }
}

/// An object with a text, an image and a fade group: something takes every kind of curve.
void Equip(engine::Object& o) {
    o.AttachComponent<engine::Text>();
    o.AttachComponent<engine::Image>();
    o.AttachComponent<engine::FadeGroup>();
}

/// The object at a curve path under root, made when missing ("" is root itself).
void MakePath(engine::World& world, engine::Object& root, std::string_view path) {
    engine::Object* at = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        engine::Object* next = at->Find(part);
        if (!next) {
            next = world.CreateObject(std::string(part), at);
            Equip(*next);
        }
        at = next;
    }
}

}  // namespace

TARVELO_FUZZ_JSON_MUTATOR()

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Log::ClearCaptured();
    std::string error;
    std::shared_ptr<const Controller> c = Controller::Parse("fuzz", "controllers/fuzz.json", text, error);
    if (!c) {
        fuzz::ExpectRefusal("controllers/fuzz.json", error);
        return 0;
    }
    CheckWhole(*c);

    engine::Engine engine;
    engine::World& world = engine.GetWorld();
    engine::Object* root = world.CreateObject("Animated");
    Equip(*root);
    for (const std::string& path : c->Paths()) MakePath(world, *root, path);
    engine::Animation* animation = root->AttachComponent<engine::Animation>();
    animation->SetController(c);
    // Each frame sets one parameter in turn: triggers fire, bools flip, ints count up and down.
    for (int frame = 0; frame < 30; ++frame) {
        if (!c->Parameters().empty()) {
            const Controller::Parameter& p = c->Parameters()[static_cast<size_t>(frame) % c->Parameters().size()];
            switch (p.type) {
                case Controller::ParameterType::Trigger: animation->SetTrigger(p.name); break;
                case Controller::ParameterType::Bool: animation->SetBool(p.name, frame % 2 == 0); break;
                case Controller::ParameterType::Int: animation->SetInteger(p.name, frame % 7 - 3); break;
            }
        }
        engine.RunFrame();
    }
    return 0;
}
