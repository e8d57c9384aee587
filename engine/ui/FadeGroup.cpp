/*
 * Combines the enabled fade groups on an object and its ancestors into one opacity and two
 * yes-or-no answers. Each query starts from the value that holds with no group at all and adjusts
 * it while ForGroups climbs the parents.
 */
#include "engine/ui/FadeGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/UIKind.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(FadeGroup, "FadeGroup");

namespace {
void CheckGroup(const FadeGroup& g, ValidationReport& r) {
    if (!(g.alpha >= 0.0f && g.alpha <= 1.0f)) r.Fail("alpha", "must be within 0 to 1");
}

template <typename F>
void ForGroups(const Object& o, F&& f) {
    for (const Object* p = &o; p; p = p->Parent()) {
        for (const auto& c : p->Components()) {
            if (c->IsDestroyed() || !c->Enabled() || !(UIKind::Of(*c) & UIKind::FadeGroup)) continue;
            if (!f(static_cast<const FadeGroup&>(*c))) return;
        }
    }
}
}  // namespace

void FadeGroup::Describe(TypeBuilder<FadeGroup>& b) {
    b.Field("alpha", &FadeGroup::alpha)
        .Field("interactable", &FadeGroup::interactable)
        .Field("blocksRaycasts", &FadeGroup::blocksRaycasts)
        .Validate(&CheckGroup);
}

float FadeGroup::AlphaOf(const Object& o) {
    float a = 1.0f;
    ForGroups(o, [&](const FadeGroup& g) {
        // Animation writes alpha without a range check, so it is clamped here; 0.5 below a group
        // at 0.4 gives 0.2.
        a *= g.alpha < 0.0f ? 0.0f : (g.alpha > 1.0f ? 1.0f : g.alpha);
        return true;
    });
    return a;
}

bool FadeGroup::BlocksRaycasts(const Object& o) {
    bool blocks = true;
    ForGroups(o, [&](const FadeGroup& g) { return (blocks = g.blocksRaycasts); });
    return blocks;
}

bool FadeGroup::Interactable(const Object& o) {
    bool on = true;
    // The assigned value also tells ForGroups whether to go on: the first false ends the walk, so
    // no group higher up can turn it back on.
    ForGroups(o, [&](const FadeGroup& g) { return (on = g.interactable); });
    return on;
}

}  // namespace engine
