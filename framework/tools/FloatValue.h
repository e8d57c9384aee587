#pragma once
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"

namespace Kestro::Common {

/// One float shared by every component that references the same asset
/// (assets/data/<name>.json); it keeps its value for the whole run, across scenes.
class FloatValue : public engine::Asset {
public:
    /// What the value is, for the people editing the data.
    std::string Description;
    /// The shared value; its unit is the users' (the fuel bars read it as a percentage).
    float Value = 0.0f;

    static void Describe(engine::TypeBuilder<FloatValue>& b);
};

}  // namespace Kestro::Common
