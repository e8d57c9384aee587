#pragma once
#include "engine/core/Registry.h"
#include "framework/spawning/Pool.h"

namespace Tarvelo::Valvebash {

/// The pool of pipe breaches, on the leak-repair manager's own scene object: a plain object pool
/// whose template must carry a Breach on its root (checked when the scene loads).
class BreachPool : public Kestro::Utilities::Spawning::Pool {
public:
    static void Describe(engine::TypeBuilder<BreachPool>& b);

private:
    static void Check(const BreachPool& pool, engine::ValidationReport& report);
};

}  // namespace Tarvelo::Valvebash
