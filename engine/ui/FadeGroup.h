#pragma once
#include "engine/animation/IAlphaTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

/// Fades an interface panel with everything under it and decides whether it takes
/// touches. The alphas of the groups above a graphic multiply (the draw list carries the
/// product); a group with blocksRaycasts off lets touches through its graphics; one with
/// interactable off makes the buttons under it ignore presses. Animations fade it
/// through its "alpha" curve.
class FadeGroup : public Component, public IAlphaTarget {
public:
    /// 0..1.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void SetAnimatedAlpha(float a) override { alpha = a; }

    /// The product of the alphas of the enabled groups on the object and above it.
    static float AlphaOf(const Object& o);
    /// False when an enabled group on the object or above it does not block raycasts.
    static bool BlocksRaycasts(const Object& o);
    /// False when an enabled group on the object or above it is not interactable.
    static bool Interactable(const Object& o);

    static void Describe(TypeBuilder<FadeGroup>& b);
};

}  // namespace engine
