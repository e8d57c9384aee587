#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Curve.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteName.h"
#include "engine/render/gl/Texture.h"
#include "engine/render/gl/Vertex.h"

namespace engine {

/// A random value between two bounds; scene data writes a number or [min, max].
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
};

/// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

/// Where particles live once emitted: they follow the emitter (Local) or stay where
/// they were born (World).
enum class ParticleSpace : uint8_t { Local, World };

template <>
struct FieldCodec<ParticleRange> {
    static const char* TypeName() { return "range"; }
    static bool Read(const Value& v, ParticleRange& out, LoadContext&, std::string& err);
};
template <>
struct FieldCodec<ParticleBurst> {
    static const char* TypeName() { return "burst"; }
    static bool Read(const Value& v, ParticleBurst& out, LoadContext&, std::string& err);
};

/// A particle effect: an emitter that releases sprites at a rate and in bursts, each
/// with a random lifetime, speed, size and spin, pulled by gravity, sized by a curve and
/// coloured from startColor to endColor over its life. It runs in game time in the
/// animation step (headless runs too) and is drawn with the world. Registered as
/// "ParticleSystem"; operations "Play", "Stop", "Clear", "Emit".
class ParticleSystem : public Renderer {
public:
    SpriteName sprite;
    bool playOnAwake = true;
    bool looping = true;
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    /// Particles a second while emitting.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    /// Seconds.
    ParticleRange startLifetime{1.0f, 1.0f};
    /// World units a second.
    ParticleRange startSpeed{1.0f, 1.0f};
    /// World units across.
    ParticleRange startSize{0.2f, 0.2f};
    /// Degrees, and degrees a second.
    ParticleRange startRotation{0.0f, 0.0f};
    ParticleRange rotationSpeed{0.0f, 0.0f};
    /// Multiplies the size over the particle's life (0..1).
    Curve sizeOverLifetime;
    Color startColor{};
    Color endColor{};
    /// World units a second squared.
    Vec2 gravity{0.0f, 0.0f};
    /// Emission direction in degrees (0 along +x, 90 up) and the cone's full width.
    float direction = 90.0f;
    float spread = 360.0f;
    /// Particles start within this radius of the emitter.
    float radius = 0.0f;
    int maxParticles = 100;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    /// Runs on while the game is paused (effects of the pause menu).
    bool useRealTime = false;

    /// Starts emitting from the beginning of a cycle (nothing happens while it emits).
    void Play();
    /// Stops emitting; the particles alive live out their lives.
    void Stop();
    /// Removes every particle.
    void Clear();
    /// Releases `count` particles now (up to the maximum).
    void Emit(int count);
    /// Playing: emitting, or a finished cycle whose particles still live.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Advances the effect by `seconds` (called by the render system each frame).
    void Simulate(float seconds);

    Bounds GetBounds() const override;
    bool Prepare(DrawContext& ctx) override;
    unsigned BatchTexture() const override { return textureId_; }
    std::string_view PictureName() const override { return sprite.name; }
    void Draw(DrawContext& ctx) override;

    /// Every active and enabled particle system.
    static const std::vector<ParticleSystem*>& Active() { return active_; }

    static void Describe(TypeBuilder<ParticleSystem>& b);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vec2 position{};
        Vec2 velocity{};
        float age = 0.0f;
        float life = 1.0f;
        float size = 0.0f;
        float rotation = 0.0f;
        float spin = 0.0f;
    };
    float Random01();
    float Pick(const ParticleRange& r);
    void EmitOne();

    std::vector<Particle> particles_;
    std::vector<Vertex> quads_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    uint32_t random_ = 1;
    const Texture* texture_ = nullptr;
    std::string textureFor_;
    unsigned textureGeneration_ = 0;
    unsigned textureId_ = 0;
    static std::vector<ParticleSystem*> active_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleSpace, "Local", "World");
