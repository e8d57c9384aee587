#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec3.h"
#include "engine/render/SpriteName.h"

namespace engine {
class ObjectTemplate;
}

/// A kind of road enemy (assets/data/<name>.json, named "Motorcycle", "Car", "Pickup"): its look,
/// its starting health and where its hose sits.
class EnemyType : public engine::Asset {
public:
    /// The look: a template carrying a Tarvelo.Tankrush.EnemyRenderer.
    const engine::ObjectTemplate* enemyTypeRenderer = nullptr;
    /// Kept with the type (the counters' icon); no operation reads it.
    engine::SpriteName sprite;
    /// Starting health.
    float health = 3.0f;
    /// Local position of the enemy's hose in a slot at x < 0; mirrored in x at x >= 0.
    engine::Vec3 positionOffset{};

    static void Describe(engine::TypeBuilder<EnemyType>& b);
};
