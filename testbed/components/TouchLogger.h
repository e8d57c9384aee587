#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace bench {

/// Writes every touch phase and key press of the frame to the log, for scripted runs.
class TouchLogger : public engine::Component {
protected:
    void OnUpdate() override;
};

}  // namespace bench
