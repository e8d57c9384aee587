/*
 * Runs tweens from a pool of records, which handles name by index and generation; releasing a
 * record raises its generation, so older handles and list entries stop matching. New moves and
 * sequences enter roots_, which Advance walks once per frame, but one added to a sequence gets a
 * parent and is then run by that sequence. StepRoot adds the frame time and calls Run, which moves
 * an object, calls a callback or walks a sequence's children. Callbacks may kill or start tweens,
 * so the root is checked again after each, and a finished root is released before its completion
 * is called.
 */
#include "engine/animation/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/time/Time.h"

namespace engine {

// Tweens run before the animation controllers (order 610).
ENGINE_SYSTEM(TweenSystem, 600);

TweenSystem* TweenSystem::current_ = nullptr;

namespace {
// Accumulated frame times reach a duration within this (1/60 s steps in float).
constexpr double kEpsilon = 1e-6;
// The time that means "jump to the end". Durations and offsets are finite, so it lies past all of
// them, also after an offset is subtracted.
constexpr double kForever = std::numeric_limits<double>::infinity();

// An object marked as destroyed counts as gone even while the reference still resolves.
bool Alive(const Ref<Object>& r) {
    const Object* o = r.get();
    return o && !o->IsDestroyed();
}

// Negative, NaN and infinite lengths become 0: such a move ends at its first step, and such an
// interval adds nothing.
double SafeDuration(float seconds) { return seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0; }
}  // namespace

TweenSystem::TweenSystem() {
    roots_.reserve(1024);
    Grow();
    current_ = this;
}

TweenSystem::~TweenSystem() {
    if (current_ == this) current_ = nullptr;
}

void TweenSystem::Grow() {
    const uint32_t base = static_cast<uint32_t>(Capacity());
    // Each chunk is an allocation of its own, so growing the pool moves no record and references
    // to records stay valid while callbacks start new tweens.
    chunks_.push_back(std::make_unique<Record[]>(kChunk));
    // Room for every index, so that Release can push one back without allocating.
    free_.reserve(Capacity());
    for (uint32_t i = kChunk; i > 0; --i) free_.push_back(base + i - 1);  // lowest index handed out first
}

uint32_t TweenSystem::Allocate() {
    if (free_.empty()) Grow();
    const uint32_t index = free_.back();
    free_.pop_back();
    Record& r = At(index);
    // The generation must survive the reset, or an old handle to this index could match the new
    // tween.
    const uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    return index;
}

void TweenSystem::Release(uint32_t index) {
    Record& r = At(index);
    if (r.kind == Kind::Free) return;
    for (int32_t c = r.firstChild; c >= 0;) {
        // The link is read before the child goes back to the pool.
        const int32_t next = At(static_cast<uint32_t>(c)).next;
        Release(static_cast<uint32_t>(c));
        c = next;
    }
    r.kind = Kind::Free;
    ++r.generation;
    r.target.reset();
    r.owner.reset();
    r.callback.Reset();
    free_.push_back(index);
}

// Resolves a handle, or gives nullptr once its tween has ended, even if the record is in use again
// for another one.
TweenSystem::Record* TweenSystem::Find(Tween t) {
    if (t.index_ >= Capacity()) return nullptr;
    Record& r = At(t.index_);
    return r.kind != Kind::Free && r.generation == t.generation_ ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Find(Tween t) const {
    if (t.index_ >= Capacity()) return nullptr;
    const Record& r = At(t.index_);
    return r.kind != Kind::Free && r.generation == t.generation_ ? &r : nullptr;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const Entry& e : roots_) {
        const Record& r = At(e.index);
        // roots_ keeps entries of ended and adopted tweens until the next Advance, so they are
        // filtered out here as well.
        if (r.kind != Kind::Free && r.generation == e.generation && r.parent < 0) ++n;
    }
    return n;
}

Tween TweenSystem::NewMove(Object& object, Vec3 to, uint8_t axes, bool local, float duration, Ease ease) {
    const uint32_t index = Allocate();
    Record& r = At(index);
    r.kind = Kind::Move;
    r.target = Ref<Object>(&object);
    r.to = to;
    // Bits 1, 2 and 4 stand for x, y and z; 7 moves all three.
    r.axes = axes;
    r.local = local;
    r.duration = SafeDuration(duration);
    r.ease = ease;
    roots_.push_back({index, r.generation});
    return Tween(index, r.generation);
}

Tween TweenSystem::NewSequence(Object* link) {
    const uint32_t index = Allocate();
    Record& r = At(index);
    r.kind = Kind::Sequence;
    if (link) {
        r.target = Ref<Object>(link);
        // Tells a sequence whose linked object is gone from one that never had a link, as both
        // have an empty target.
        r.linked = true;
    }
    roots_.push_back({index, r.generation});
    return Tween(index, r.generation);
}

bool TweenSystem::AddToSequence(Tween sequence, Tween child, bool join) {
    Record* s = Find(sequence);
    // A sequence inside another one is refused too, because its parent took over its duration when
    // it was added.
    if (!s || s->kind != Kind::Sequence || s->parent >= 0 || s->started) {
        Log::Error("Tween: only a new sequence that has not run yet takes tweens");
        return false;
    }
    Record* c = Find(child);
    // The sequence itself is refused as its own child. With the parent checks this keeps the links
    // a tree, which the recursion in Release and Run needs.
    if (!c || c == s || c->parent >= 0 || c->started || c->elapsed > 0.0) {
        Log::Error("Tween: a sequence takes only a new tween, not run yet and in no other sequence");
        return false;
    }
    // A first move of 0.5 s and an interval of 0.1 s make the duration 0.6, so the next appended
    // move starts at 0.6. If that one lasts 0.4 s, the duration is 1.0; a move of 0.7 s joined to
    // it also starts at 0.6 and raises the duration to 1.3. Starts therefore never decrease along
    // the list, and RunSequence relies on that.
    const double start = join ? s->lastStart : s->duration;
    c->parent = static_cast<int32_t>(sequence.index_);
    c->offset = start;
    c->next = -1;
    if (s->lastChild >= 0) {
        At(static_cast<uint32_t>(s->lastChild)).next = static_cast<int32_t>(child.index_);
    } else {
        s->firstChild = static_cast<int32_t>(child.index_);
    }
    s->lastChild = static_cast<int32_t>(child.index_);
    s->lastStart = start;
    s->duration = std::max(s->duration, start + c->duration);
    return true;  // its root entry is dropped at the next compaction (it now has a parent)
}

// ---------------------------------------------------------------------------
// Running

void TweenSystem::Animate() { Advance(static_cast<double>(Time::DeltaTime())); }

void TweenSystem::Advance(double seconds) {
    if (seconds > 0.0) {  // at time scale 0 every tween stands still
        const size_t n = roots_.size();  // tweens started during the step run from the next frame
        for (size_t i = 0; i < n; ++i) {
            // Copied, because a callback that starts a tween can make roots_ reallocate.
            const Entry e = roots_[i];
            const Record& r = At(e.index);
            if (r.kind == Kind::Free || r.generation != e.generation || r.parent >= 0) continue;
            StepRoot(e.index, e.generation, seconds);
        }
    }
    // Drop the entries of tweens that ended or went into a sequence.
    size_t out = 0;
    for (size_t i = 0; i < roots_.size(); ++i) {
        const Entry e = roots_[i];
        const Record& r = At(e.index);
        if (r.kind == Kind::Free || r.generation != e.generation || r.parent >= 0) continue;
        // Keeps the order in which the tweens were made, including those started during the step.
        // This pass also runs when time stands still.
        roots_[out++] = e;
    }
    roots_.resize(out);
}

void TweenSystem::StepRoot(uint32_t index, uint32_t generation, double seconds) {
    Record& r = At(index);
    if (r.ownerKey && !r.owner) {  // its owner was destroyed
        Release(index);
        return;
    }
    // The reference may still resolve to an owner that is already marked as destroyed.
    if (const Component* owner = r.owner.get(); owner && owner->IsDestroyed()) {
        Release(index);
        return;
    }
    // Tells Kill that it is called from inside this run, so that it doesn't start a second one on
    // the same records.
    r.running = true;
    r.elapsed += seconds;
    Context ctx{index, generation, false};
    // A callback may ask for completion after some children were already stepped in this pass.
    // Take a 1 s move with a 0.1 s move joined to it, whose completion calls Kill(true) on the
    // sequence: the long move was stepped before the request, so the loop below makes another pass
    // to bring it to its end.
    Result result = Run(index, r.elapsed, ctx);
    while (result == Result::Ok && ctx.toEnd && !r.done) result = Run(index, kForever, ctx);
    if (result == Result::Killed) return;  // a callback killed it: its records are gone
    r.running = false;
    if (result == Result::Dead) {
        Release(index);
        return;
    }
    if (!r.done) return;
    // Release clears the callback in the record, hence the copy. Releasing first means that the
    // handle already reads as inactive inside the completion, and a new tween may take the record.
    const TweenCallback complete = r.callback;
    Release(index);
    complete();
}

TweenSystem::Result TweenSystem::Call(const TweenCallback& callback, Context& ctx) {
    if (!callback) return Result::Ok;
    const TweenCallback copy = callback;  // the record may be freed while it runs
    copy();
    Record& root = At(ctx.root);
    // The index alone is not enough, as the callback may have killed the root and started a tween
    // in the same record. If ctx holds generation 4, the release made it 5, and the run must stop
    // without touching the records again.
    if (root.kind == Kind::Free || root.generation != ctx.generation) return Result::Killed;
    // Kill(true) from a callback only leaves this request; passing it on through ctx sends the
    // rest of the pass to the end.
    if (root.completeRequested) {
        root.completeRequested = false;
        ctx.toEnd = true;
    }
    return Result::Ok;
}

// Brings one record to `time` (seconds since its own start).
TweenSystem::Result TweenSystem::Run(uint32_t index, double time, Context& ctx) {
    Record& r = At(index);
    if (ctx.toEnd) time = kForever;
    switch (r.kind) {
        case Kind::Move: {
            Object* o = r.target.get();
            if (!o || o->IsDestroyed()) return Result::Dead;
            const Vec3 now = r.local ? o->LocalPosition() : o->Position();
            if (!r.started) {
                // Children run in order, so an earlier move of the same object that ends in this
                // pass has already put it at its end position, and this move starts from there.
                r.from = now;
                r.started = true;
            }
            // A time of 0.4999995 already ends a move of 0.5 s. A duration of 0 ends here too, so
            // the division below never sees it.
            const bool end = time + kEpsilon >= r.duration;
            const float e = end ? 1.0f : EaseValue(r.ease, static_cast<float>(time / r.duration));
            // Axes outside the mask keep the position they have now, whatever else has changed it.
            Vec3 p = now;
            // From 2 to 10 with e = 0.25 gives 2 + 8 * 0.25 = 4. The last step writes the target
            // value itself, so no rounding error remains.
            if (r.axes & 1) p.x = end ? r.to.x : r.from.x + (r.to.x - r.from.x) * e;
            if (r.axes & 2) p.y = end ? r.to.y : r.from.y + (r.to.y - r.from.y) * e;
            if (r.axes & 4) p.z = end ? r.to.z : r.from.z + (r.to.z - r.from.z) * e;
            if (r.local) {
                o->SetLocalPosition(p);
            } else {
                o->SetPosition(p);
            }
            r.done = end;
            break;
        }
        case Kind::Callback:
            // Set before the call, so that a further pass towards the end doesn't call it again.
            r.done = true;
            if (const Result res = Call(r.callback, ctx); res != Result::Ok) return res;
            // Leaves here because the check after the switch would call the same callback a second
            // time.
            return Result::Ok;
        case Kind::Sequence:
            if (const Result res = RunSequence(index, time, ctx); res != Result::Ok) return res;
            break;
        case Kind::Free:
            return Result::Killed;
    }
    Record& after = At(index);
    // Only children have their completion called here. That of a root waits for StepRoot or Kill,
    // which release the record first.
    if (after.done && after.parent >= 0 && after.callback) return Call(after.callback, ctx);
    return Result::Ok;
}

TweenSystem::Result TweenSystem::RunSequence(uint32_t index, double time, Context& ctx) {
    Record& s = At(index);
    // From here on AddToSequence refuses this sequence, so the child list stays fixed while it is
    // walked.
    s.started = true;
    if (s.linked && !Alive(s.target)) return Result::Dead;
    // Checked before any child runs, so a sequence that has lost an object moves none of its
    // others in this pass.
    if (AnyTargetGone(index)) return Result::Dead;
    // Children are in start order; the structure cannot change once the sequence runs.
    for (int32_t c = s.firstChild; c >= 0;) {
        Record& child = At(static_cast<uint32_t>(c));
        const int32_t next = child.next;
        // Worked out anew for each child, because the callback of the one before may have asked
        // for the end.
        const double at = ctx.toEnd ? kForever : time;
        if (!child.done) {
            // The children after this one start no earlier, so none of them is due either.
            if (at + kEpsilon < child.offset) break;
            // At sequence time 0.65 a child with offset 0.6 runs at 0.05 of its own time.
            if (const Result res = Run(static_cast<uint32_t>(c), at - child.offset, ctx); res != Result::Ok) return res;
        }
        c = next;
    }
    bool all = true;
    for (int32_t c = s.firstChild; c >= 0 && all; c = At(static_cast<uint32_t>(c)).next) {
        all = At(static_cast<uint32_t>(c)).done;
    }
    // The duration counts as well as the children: with a move of 0.5 s and then an interval of
    // 0.5 s, all children are done at 0.5, but the sequence ends at 1.0. An empty sequence of
    // duration 0 is done at its first step.
    s.done = all && (ctx.toEnd || time + kEpsilon >= s.duration);
    return Result::Ok;
}

// A sequence stops as a whole when an object that one of its unfinished moves drives is gone.
bool TweenSystem::AnyTargetGone(uint32_t index) const {
    for (int32_t c = At(index).firstChild; c >= 0; c = At(static_cast<uint32_t>(c)).next) {
        const Record& child = At(static_cast<uint32_t>(c));
        if (child.done) continue;
        // Moves that are not yet due count too, so the sequence stops now and not when it reaches
        // them.
        if (child.kind == Kind::Move && !Alive(child.target)) return true;
        // A nested sequence is gone with its own linked object or with the target of an unfinished
        // move at any depth below it.
        if (child.kind == Kind::Sequence &&
            ((child.linked && !Alive(child.target)) || AnyTargetGone(static_cast<uint32_t>(c)))) {
            return true;
        }
    }
    return false;
}

void TweenSystem::Kill(Tween t, bool complete) {
    Record* r = Find(t);
    if (!r) return;
    if (r->parent >= 0) {
        Log::Error("Tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    if (r->running) {  // from one of its own callbacks
        // Call sees the outcome when the callback returns: either the request, or a root whose
        // generation no longer matches.
        if (complete) {
            r->completeRequested = true;
        } else {
            Release(t.index_);
        }
        return;
    }
    if (!complete) {
        Release(t.index_);
        return;
    }
    // Callbacks called during the jump may kill this tween again; with the flag set, that takes
    // the branch above and doesn't enter Run anew.
    r->running = true;
    Context ctx{t.index_, t.generation_, true};
    Result result = Run(t.index_, kForever, ctx);
    while (result == Result::Ok && !r->done) result = Run(t.index_, kForever, ctx);
    if (result == Result::Killed) return;
    r->running = false;
    // The object is gone, so the tween ends without its completion.
    if (result == Result::Dead) {
        Release(t.index_);
        return;
    }
    const TweenCallback completion = r->callback;
    Release(t.index_);
    completion();
}

void TweenSystem::KillAll(const Component* owner, bool complete) {
    // A tween without an owner has a null key, so a null owner would match all of those.
    if (!owner) return;
    // Tweens that a completion starts during this loop are left running, even with the same owner.
    const size_t n = roots_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry e = roots_[i];
        const Record& r = At(e.index);
        // The key is compared as a bare address, so the owner's reference need not resolve any
        // more. Children are passed over: the owner of the whole sequence decides.
        if (r.kind == Kind::Free || r.generation != e.generation || r.parent >= 0 || r.ownerKey != owner) continue;
        Kill(Tween(e.index, e.generation), complete);
    }
}

// ---------------------------------------------------------------------------
// The handle

namespace {
// Logs the call and gives nullptr when no system exists; the makers below then return an empty
// handle, on which later calls find no record.
TweenSystem* Running(const char* what) {
    TweenSystem* s = TweenSystem::Current();
    if (!s) Log::Error(std::string("Tween: ") + what + " outside a running engine");
    return s;
}
}  // namespace

Tween Tween::Move(Object& o, Vec3 to, float duration, Ease ease) {
    TweenSystem* s = Running("Move");
    return s ? s->NewMove(o, to, 7, false, duration, ease) : Tween();
}
Tween Tween::MoveX(Object& o, float to, float duration, Ease ease) {
    TweenSystem* s = Running("MoveX");
    // Mask 1 selects x, so the zeros given for y and z are never used.
    return s ? s->NewMove(o, {to, 0, 0}, 1, false, duration, ease) : Tween();
}
Tween Tween::MoveY(Object& o, float to, float duration, Ease ease) {
    TweenSystem* s = Running("MoveY");
    return s ? s->NewMove(o, {0, to, 0}, 2, false, duration, ease) : Tween();
}
Tween Tween::MoveZ(Object& o, float to, float duration, Ease ease) {
    TweenSystem* s = Running("MoveZ");
    return s ? s->NewMove(o, {0, 0, to}, 4, false, duration, ease) : Tween();
}
Tween Tween::LocalMove(Object& o, Vec3 to, float duration, Ease ease) {
    TweenSystem* s = Running("LocalMove");
    return s ? s->NewMove(o, to, 7, true, duration, ease) : Tween();
}
Tween Tween::LocalMoveX(Object& o, float to, float duration, Ease ease) {
    TweenSystem* s = Running("LocalMoveX");
    return s ? s->NewMove(o, {to, 0, 0}, 1, true, duration, ease) : Tween();
}
Tween Tween::LocalMoveY(Object& o, float to, float duration, Ease ease) {
    TweenSystem* s = Running("LocalMoveY");
    return s ? s->NewMove(o, {0, to, 0}, 2, true, duration, ease) : Tween();
}
Tween Tween::LocalMoveZ(Object& o, float to, float duration, Ease ease) {
    TweenSystem* s = Running("LocalMoveZ");
    return s ? s->NewMove(o, {0, 0, to}, 4, true, duration, ease) : Tween();
}
Tween Tween::Sequence(Object* link) {
    TweenSystem* s = Running("Sequence");
    return s ? s->NewSequence(link) : Tween();
}

void Tween::KillAll(const Component* owner, bool complete) {
    if (TweenSystem* s = TweenSystem::Current()) s->KillAll(owner, complete);
}

size_t Tween::ActiveCount() {
    const TweenSystem* s = TweenSystem::Current();
    return s ? s->ActiveCount() : 0;
}

bool Tween::IsActive() const {
    const TweenSystem* s = TweenSystem::Current();
    return s && s->Find(*this) != nullptr;
}

float Tween::Duration() const {
    const TweenSystem* s = TweenSystem::Current();
    const auto* r = s ? s->Find(*this) : nullptr;
    return r ? static_cast<float>(r->duration) : 0.0f;
}

float Tween::Elapsed() const {
    const TweenSystem* s = TweenSystem::Current();
    const auto* r = s ? s->Find(*this) : nullptr;
    return r ? static_cast<float>(r->elapsed) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    TweenSystem* s = TweenSystem::Current();
    // Only moves read the ease; on a sequence it changes nothing.
    if (auto* r = s ? s->Find(*this) : nullptr) r->ease = ease;
    return *this;
}

Tween& Tween::SetOwner(Component* owner) {
    TweenSystem* s = TweenSystem::Current();
    if (auto* r = s ? s->Find(*this) : nullptr) {
        // The key stays set after the reference has gone empty, which is how StepRoot tells a
        // destroyed owner from none at all.
        r->ownerKey = owner;
        r->owner = owner ? Ref<Component>(owner) : Ref<Component>();
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    TweenSystem* s = TweenSystem::Current();
    // A second call replaces the callback given before.
    if (auto* r = s ? s->Find(*this) : nullptr) r->callback = callback;
    return *this;
}

Tween& Tween::Append(Tween tween) {
    // A new tween that is refused here keeps its root entry and runs by itself.
    if (TweenSystem* s = Running("Append")) s->AddToSequence(*this, tween, false);
    return *this;
}

Tween& Tween::Join(Tween tween) {
    if (TweenSystem* s = Running("Join")) s->AddToSequence(*this, tween, true);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    TweenSystem* s = TweenSystem::Current();
    auto* r = s ? s->Find(*this) : nullptr;
    if (!r || r->kind != TweenSystem::Kind::Sequence || r->started) {
        Log::Error("Tween: AppendInterval needs a new sequence");
        return *this;
    }
    // An interval has no record, it only moves the end: 0.4 s and an interval of 0.1 s let the
    // next Append start at 0.5. The start of the last tween stays as it was, so a Join after an
    // interval still runs beside that tween.
    r->duration += SafeDuration(seconds);
    return *this;
}

Tween& Tween::AppendCallback(TweenCallback callback) {
    TweenSystem* s = TweenSystem::Current();
    auto* r = s ? s->Find(*this) : nullptr;
    // Checked before a record is taken: a callback record has no root entry, so if AddToSequence
    // refused it, nothing would ever release it.
    if (!r || r->kind != TweenSystem::Kind::Sequence || r->started || r->parent >= 0) {
        Log::Error("Tween: AppendCallback needs a new sequence");
        return *this;
    }
    const uint32_t index = s->Allocate();  // records keep their place when the pool grows
    TweenSystem::Record& c = s->At(index);
    c.kind = TweenSystem::Kind::Callback;
    c.callback = callback;
    s->AddToSequence(*this, Tween(index, c.generation), false);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenSystem* s = TweenSystem::Current()) s->Kill(*this, complete);
}

}  // namespace engine
