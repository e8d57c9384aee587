#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec3.h"
#include "engine/time/Routine.h"
#include "games/tankrush/EnemyType.h"

namespace engine {
class Object;
}

namespace Tarvelo::Tankrush {

/// The special figure: when a removed enemy asks for it (EnemyRenderer's
/// sendPositionAndTypeForTrasvesti), the figure of that kind of vehicle flies from `startPosition`
/// to `finalPosition[0]` while its scale goes to `finalScale`, hits with a hurt voice and breaking
/// glass, shows the impact picture and slides on to `finalPosition[1]`. A progress from 0 to 3
/// drives it: 0-1 the flight, the impact past 1, 2-3 the slide. A new request stops the run
/// under way and starts afresh.
class TrasvestiEnemy : public engine::Component {
public:
    /// Entry 0: where the flight ends and the slide starts; entry 1: where the slide ends.
    std::vector<engine::Ref<engine::Object>> finalPosition;
    /// Where the flight starts.
    engine::Ref<engine::Object> startPosition;
    /// Progress per flight step (every 0.015 s); the slide's step is 0.06 less. Above 0.06.
    float deltaposition = 0.1f;
    float lerpPosition = 0.0f;
    engine::Vec3 startScale{1.0f, 1.0f, 1.0f};
    engine::Vec3 finalScale{1.0f, 1.0f, 1.0f};
    /// Entry 0: the impact picture; 1, 3, 4: the figures for "Car", "Pickup", "Motorcycle"; 2 only hidden.
    std::vector<engine::Ref<engine::Object>> mySprites;
    /// A run is under way.
    bool isActive = false;
    /// The impact sounds of this run have played.
    bool isSoundActive = false;

    /// Starts a run from the removed enemy's look for its type.
    void StartTrasvestiMovement(engine::Vec3 position, EnemyType* type);
    /// Index in mySprites of the current run's figure; -1 before any known type.
    int32_t NumberOfEnemy() const { return numberOfEnemy; }

    static void Describe(engine::TypeBuilder<TrasvestiEnemy>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    static void Check(const TrasvestiEnemy& t, engine::ValidationReport& report);
    void SetSprite(EnemyType* type);
    engine::Routine TrasvestiEnemyCorroutine();
    void Show(size_t index, bool shown);
    engine::Object* Figure() const;

    int32_t numberOfEnemy = -1;
    engine::RoutineHandle run;
};

}  // namespace Tarvelo::Tankrush
