#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteName.h"
#include "engine/ui/Image.h"

namespace Tarvelo::Common {

/// The sound on/off button, for players without an M key: its Button's onClick calls Toggle, which
/// mutes or unmutes every sound and keeps the choice in the settings (engine::Settings, under the
/// config folder) as "SoundOn" (1 on, 0 off; sound is on when the key is absent). The picture shows the state, whoever changed it
/// (the button, another switch, the M key). The start-up scene applies the saved choice
/// (ApplySaved), so M, every switch and the next run agree.
class SoundSwitch : public engine::Component {
public:
    /// The settings' key for the choice.
    static constexpr const char* kStoreKey = "SoundOn";

    /// The picture it changes; the Image on its own object when unset (one is required then).
    engine::Ref<engine::Image> image;
    /// Shown while sound plays, and while it is muted.
    engine::SpriteName onSprite;
    engine::SpriteName offSprite;

    /// The button's operation: sound off when on, on when off; logs "SoundSwitch: sound off" or "on".
    void Toggle();

    /// Whether sound plays (the audio is not muted).
    static bool SoundOn();
    /// Mutes or unmutes, and saves the choice.
    static void SetSoundOn(bool on);
    /// At start-up: mutes when the settings say "SoundOn" 0 (unmutes otherwise), and from then on
    /// saves every change of the mute, the M key's included.
    static void ApplySaved();

    static void Describe(engine::TypeBuilder<SoundSwitch>& b);

protected:
    /// Shows the present state and follows its changes.
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Check(const SoundSwitch& s, engine::ValidationReport& report);
    /// Writes the choice to the store when it differs from what the store holds.
    static void Remember(bool muted);
    void Show(bool muted);
    engine::Image* Target() const;
};

}  // namespace Tarvelo::Common
