/*
 * Works out how faded an object is and whether it takes raycasts and interaction, from the enabled
 * groups on it and its ancestors. ForGroups does the walk, and the queries differ in what they
 * gather and when they stop. Group fields are read afresh on each query, so a change counts at the
 * next one.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/UIKind.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup");

namespace {
void CheckGroup(const CanvasGroup& g, ValidationReport& r) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(g.alpha >= 0.0f && g.alpha <= 1.0f)) r.Fail("alpha", "must be within 0 to 1");
}

template <typename F>
void ForGroups(const Object& o, F&& f) {
    for (const Object* p = &o; p; p = p->Parent()) {
        for (const auto& c : p->Components()) {
            if (c->IsDestroyed() || !c->Enabled() || !(UIKind::Of(*c) & UIKind::CanvasGroup)) continue;
            if (!f(static_cast<const CanvasGroup&>(*c))) return;
        }
    }
}
}  // namespace

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& b) {
    b.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Validate(&CheckGroup);
}

float CanvasGroup::AlphaOf(const Object& o) {
    float a = 1.0f;
    ForGroups(o, [&](const CanvasGroup& g) {
        // Clamped per group: 0.5 under a group at 1.5 gives 0.5, not 0.75.
        a *= g.alpha < 0.0f ? 0.0f : (g.alpha > 1.0f ? 1.0f : g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::BlocksRaycasts(const Object& o) {
    bool blocks = true;
    ForGroups(o, [&](const CanvasGroup& g) { return (blocks = g.blocksRaycasts); });
    return blocks;
}

bool CanvasGroup::Interactable(const Object& o) {
    bool on = true;
    ForGroups(o, [&](const CanvasGroup& g) { return (on = g.interactable); });
    return on;
}

}  // namespace engine
