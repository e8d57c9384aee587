/*
 * Looks up the object's renderer once, on the first frame, and then sets its material's vertical
 * texture offset on each update straight from game time, so no error builds up between frames.
 */
#include "effects/TextureOffset.h"

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/time/Time.h"

ENGINE_REGISTER_COMPONENT(TextureOffset, "TextureOffset");

namespace {
void CheckRenderer(const TextureOffset& t, engine::ValidationReport& r) {
    if (!t.GetObject().FindComponent<engine::Renderer>()) r.Fail("", "its object has no renderer to scroll");
}
}  // namespace

void TextureOffset::Describe(engine::TypeBuilder<TextureOffset>& b) {
    b.Field("speed", &TextureOffset::speed).Validate(&CheckRenderer);
}

void TextureOffset::OnFirstFrame() {
    engine::Renderer* r = GetObject().FindComponent<engine::Renderer>();
    mainrenderer = engine::Ref<engine::Renderer>(r);
}

void TextureOffset::OnUpdate() {
    engine::Renderer* r = mainrenderer.get();
    if (!r) return;
    engine::Material& m = r->GetMaterial();
    // At speed 0.5 and 10 seconds of game time the vertical offset is 5.
    m.SetTextureOffset({m.mainTextureOffset.x, static_cast<float>(engine::Time::GameTime()) * speed});
}
