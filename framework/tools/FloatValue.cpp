#include "framework/tools/FloatValue.h"

namespace Kestro::Common {

// "FloatValue" is the short type name the engine's guide writes in asset files; the full name is
// registered last, so messages name it.
ENGINE_REGISTER_ASSET(FloatValue, "FloatValue");
ENGINE_REGISTER_ASSET(FloatValue, "Kestro.Common.FloatValue");

void FloatValue::Describe(engine::TypeBuilder<FloatValue>& b) {
    b.Field("Description", &FloatValue::Description)
        .Field("Value", &FloatValue::Value)
        // The lower-case spellings of the guide's example.
        .Field("description", &FloatValue::Description)
        .Field("value", &FloatValue::Value);
}

}  // namespace Kestro::Common
