/*
 * Emits, moves and draws square sprite particles. Simulate ages and moves the particles it has,
 * then advances the emission clock and adds new ones through Emit and EmitOne, so a newborn first
 * moves on the next call. Prepare turns live particles into quads and Draw sends these to the
 * device, so Prepare has to come first. Enabled systems are also kept in a shared static list.
 * Each system draws its random numbers from its own state, and the order of the draws decides the
 * result.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/IEngine.h"
#include "engine/core/Object.h"
#include "engine/render/gl/RenderDevice.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem");

// Non-owning pointers, added in OnEnable and taken out in OnDisable.
std::vector<ParticleSystem*> ParticleSystem::active_;

namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr int kMostParticles = 10000;
constexpr int kMostCyclesPerStep = 1000;

void CheckParticles(const ParticleSystem& p, ValidationReport& r) {
    // Negated so that NaN fails too; duration <= 0 would let it through.
    if (!(p.duration > 0.0f)) r.Fail("duration", "must be greater than 0 seconds");
    if (p.rateOverTime < 0.0f) r.Fail("rateOverTime", "must not be negative");
    if (p.maxParticles < 0 || p.maxParticles > kMostParticles) {
        r.Fail("maxParticles", "must be between 0 and " + std::to_string(kMostParticles));
    }
    if (p.startLifetime.min <= 0.0f || p.startLifetime.max <= 0.0f) r.Fail("startLifetime", "must be greater than 0 seconds");
    for (const ParticleBurst& b : p.bursts) {
        if (b.count < 0 || b.time < 0.0f) r.Fail("bursts", "a burst needs a time and a count of at least 0");
    }
}
}  // namespace

bool FieldCodec<ParticleRange>::Read(const Value& v, ParticleRange& out, LoadContext&, std::string& err) {
    if (v.IsNumber()) {
        out.min = out.max = static_cast<float>(v.AsNumber());
        return true;
    }
    float f[2] = {0, 0};
    if (!detail::ReadFloats(v, f, 2, 2, err)) return (err = "expected a number or [min, max]", false);
    out.min = f[0];
    out.max = f[1];
    return true;
}

bool FieldCodec<ParticleBurst>::Read(const Value& v, ParticleBurst& out, LoadContext&, std::string& err) {
    const Value* time = v.IsObject() ? v.Get("time") : nullptr;
    const Value* count = v.IsObject() ? v.Get("count") : nullptr;
    if (!time || !count || !time->IsNumber() || !count->IsNumber() || v.Size() != 2) {
        return (err = "expected {\"time\": seconds, \"count\": particles}", false);
    }
    const double n = count->AsNumber();
    // The range is checked on the double, before the cast, because converting a value that an int
    // cannot hold is undefined. 2.5 fails the floor test, and 2147483647 is the largest 32-bit
    // int.
    if (n != std::floor(n) || n < 0.0 || n > 2147483647.0) {
        return (err = "count: expected a whole number of particles from 0, found " + detail::NumberText(n), false);
    }
    out.time = static_cast<float>(time->AsNumber());
    out.count = static_cast<int>(n);
    return true;
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& b) {
    b.Inherit<Renderer>()
        .Field("sprite", &ParticleSystem::sprite)
        .Required()
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("radius", &ParticleSystem::radius)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("useRealTime", &ParticleSystem::useRealTime)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Clear", &ParticleSystem::Clear)
        .Operation("Emit", &ParticleSystem::Emit)
        .Validate(&CheckParticles);
}

void ParticleSystem::OnCreate() {
    Renderer::OnCreate();
    // Each effect has its own random source: effects never shift the game's draws.
    const uint64_t seed = (IEngine::Current() ? IEngine::Current()->Config().seed : 0) * 0x9E3779B97F4A7C15ull + Sequence();
    // Folds the 64 bits into 32 and sets the lowest bit: a xorshift state of 0 would stay 0 for
    // ever.
    random_ = static_cast<uint32_t>(seed ^ (seed >> 32)) | 1u;
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kMostParticles)));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    active_.push_back(this);
    if (playOnAwake) {
        Clear();
        // Play returns at once for a system still playing and emitting, so the flag is cleared to
        // make it restart its clock.
        playing_ = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    active_.erase(std::remove(active_.begin(), active_.end(), this), active_.end());
    Renderer::OnDisable();
}

float ParticleSystem::Random01() {
    // xorshift32
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never reaches 1.
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::Pick(const ParticleRange& r) { return r.min + (r.max - r.min) * Random01(); }

void ParticleSystem::Play() {
    // A one-shot that has finished emitting but still has live particles passes this test and
    // starts over, keeping them.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
}

// Particles already out live on, because Simulate moves them without looking at either flag.
void ParticleSystem::Stop() {
    emitting_ = false;
    playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // Stops once full: every particle more would be dropped, one at a time.
    const size_t most = static_cast<size_t>(std::clamp(maxParticles, 0, kMostParticles));
    for (int i = 0; i < count && particles_.size() < most; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    const int most = std::clamp(maxParticles, 0, kMostParticles);
    if (static_cast<int>(particles_.size()) >= most) return;
    Particle p;
    const float a = Random01() * 2.0f * 3.14159265f;
    // The square root spreads births evenly over the disc. With radius 2, a draw of 0.25 gives r =
    // 1: a quarter of the particles land in the inner circle, which holds a quarter of the area.
    const float r = radius * std::sqrt(Random01());
    const Vec2 local{std::cos(a) * r, std::sin(a) * r};
    // Spread is the full angle: direction 90 and spread 30 give headings from 75 to 105 degrees.
    const float angle = (direction + (Random01() - 0.5f) * spread) * kDegrees;
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    const float speed = Pick(startSpeed);
    const Object& o = GetObject();
    if (simulationSpace == ParticleSpace::World) {
        // Born at the emitter's place, heading along its turned direction.
        const Vec3 origin = o.TransformPoint({0, 0, 0});
        const Vec3 x = o.TransformPoint({1, 0, 0}) - origin;
        // Only the turn of the object's x axis reaches the heading, so the object's scale leaves
        // the speed alone. At 90 degrees c = 0 and s = 1, and (1,0) becomes (0,1).
        const float turn = std::atan2(x.y, x.x);
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        p.position = o.TransformPoint(Vec3{local}).xy();
        p.velocity = Vec2{dir.x * c - dir.y * s, dir.x * s + dir.y * c} * speed;
    } else {
        p.position = local;
        p.velocity = dir * speed;
    }
    // Prepare divides by life, so it is kept above 0 even for a range set in code.
    p.life = std::max(1e-3f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.spin = Pick(rotationSpeed);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0.0f)) return;
    // Runs from the back because a dead particle is replaced by the last one, which has then
    // already been stepped. Going forwards, the same index would need a second look. The
    // particles' order is not kept.
    for (size_t i = particles_.size(); i-- > 0;) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.life) {
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
    }
    float remaining = seconds;
    // A cycle far shorter than a frame plays kMostCyclesPerStep times at most (the rest of the
    // frame's time is dropped): one too short for a float to step through would never end.
    int cycles = 0;
    while (emitting_ && remaining > 0.0f && cycles++ < kMostCyclesPerStep) {
        // A step stops at the end of the cycle. With duration 1, time_ 0.9 and 0.3 s left, a
        // looping system plays 0.1 s to the end and then 0.2 s of the next cycle.
        const float step = std::min(remaining, std::max(0.0f, duration - time_));
        const float t0 = time_;
        const float t1 = time_ + step;
        for (const ParticleBurst& b : bursts) {
            // Half-open, so a burst on the border of two steps fires once, in the later one, and a
            // burst at 0 fires as the cycle starts.
            if (b.time >= t0 && b.time < t1) Emit(b.count);
        }
        // Never more due than the system holds (a larger float does not convert to int).
        emitCarry_ = std::min(emitCarry_ + rateOverTime * step, static_cast<float>(kMostParticles));
        // The fraction is carried over: 25 a second over 0.1 s is 2.5, which emits 2 and keeps
        // 0.5, and the next such step emits 3. Particles that Emit drops for lack of room are not
        // owed later.
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        time_ = t1;
        remaining -= step;
        if (time_ >= duration) {
            if (looping) {
                time_ = 0.0f;
            } else {
                emitting_ = false;
            }
        }
        if (step <= 0.0f && !looping) break;
    }
    // A one-shot counts as playing until its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::GetBounds() const {
    const Object& o = GetObject();
    if (particles_.empty()) return {o.Position(), {}};
    auto world = [&](const Particle& p) {
        return simulationSpace == ParticleSpace::World ? Vec3{p.position, o.Position().z} : o.TransformPoint(Vec3{p.position});
    };
    Bounds b{world(particles_[0]), {}};
    float most = 0.0f;
    for (const Particle& p : particles_) {
        b.Encapsulate(world(p));
        most = std::max(most, p.size);
    }
    b.size = b.size + Vec3{most * 1.5f, most * 1.5f, 0};
    return b;
}

bool ParticleSystem::Prepare(DrawContext& ctx) {
    quads_.clear();
    if (particles_.empty() || sprite.Empty()) return false;
    if (!ctx.Visible(GetBounds())) return false;
    if (!texture_ || textureGeneration_ != ctx.generation || textureFor_ != sprite.name) {
        texture_ = &ctx.device->Textures().Sprite(sprite.name);
        textureFor_ = sprite.name;
        textureGeneration_ = ctx.generation;
    }
    textureId_ = texture_->id;

    const Object& o = GetObject();
    const Vec3 origin = o.TransformPoint({0, 0, 0});
    const Vec3 ax = o.TransformPoint({1, 0, 0}) - origin;
    const Vec3 ay = o.TransformPoint({0, 1, 0}) - origin;
    const bool local = simulationSpace == ParticleSpace::Local;
    // Local particles take the square root of the object's area factor as their scale: 4 by 1
    // gives 2. They stay square, and the object's turn moves their centres without turning them.
    const float scale = local ? std::sqrt(std::fabs(ax.x * ay.y - ax.y * ay.x)) : 1.0f;
    if (quads_.capacity() < particles_.capacity() * 4) quads_.reserve(particles_.capacity() * 4);
    for (const Particle& p : particles_) {
        const float t = p.age / p.life;
        const Color c = Color::Lerp(startColor, endColor, t);
        if (c.a <= 0.0f) continue;
        const Vec2 center = local ? (origin + ax * p.position.x + ay * p.position.y).xy() : p.position;
        const float half = 0.5f * p.size * sizeOverLifetime.Evaluate(t) * scale;
        const float cs = std::cos(p.rotation * kDegrees) * half;
        const float sn = std::sin(p.rotation * kDegrees) * half;
        const uint32_t rgba = Vertex::Pack(c);
        // Corners (-1,-1), (1,-1), (-1,1), (1,1) turned by the particle's rotation.
        quads_.push_back({center.x - cs + sn, center.y - sn - cs, 0, 0, rgba});
        quads_.push_back({center.x + cs + sn, center.y + sn - cs, 1, 0, rgba});
        quads_.push_back({center.x - cs - sn, center.y - sn + cs, 0, 1, rgba});
        quads_.push_back({center.x + cs - sn, center.y + sn + cs, 1, 1, rgba});
    }
    return !quads_.empty();
}

void ParticleSystem::Draw(DrawContext& ctx) {
    const Material* m = DrawMaterial();
    const Material& mat = m ? *m : ctx.device->DefaultMaterial();
    // Four corners make one quad. With no quads the loop does not touch texture_, which may not
    // have been looked up yet.
    for (size_t i = 0; i + 3 < quads_.size(); i += 4) ctx.device->AddQuad(*texture_, mat, &quads_[i]);
}

}  // namespace engine
