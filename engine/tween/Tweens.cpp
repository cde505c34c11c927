/*
 * Runs the tweens. Records sit in a pool of slots, and handles name them by slot and generation.
 * Once a frame Update walks the live tweens in creation order, and Advance takes each through its
 * delay, start, loops, value write and callbacks. Getters, setters and callbacks can run game code
 * that kills or adds tweens, so validity is checked again before a record is used further, and a
 * BusyScope holds back slot reuse until the outermost scope ends. The shortcuts fill in records
 * that drive a Transform directly.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenState.h"

namespace wl {
namespace {

// Records live in fixed chunks that never move, so a callback running from a
// record stays valid while it creates tweens that grow the pool.
constexpr std::uint32_t CHUNK_SIZE = 256;

// A slot that has been handed out is live, waiting in pendingRelease, or listed in freeSlots.
struct Pool {
    std::vector<std::unique_ptr<TweenState[]>> chunks;
    // Slots handed out so far, free ones included; killing tweens does not lower it.
    std::uint32_t slotCount = 0;
    std::vector<std::uint32_t> freeSlots;
    // Live tweens in creation order, as (slot, generation). Dead entries are
    // dropped in one pass after the frame that killed them.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> order;
    // Slots killed while a callback may still be running from them.
    std::vector<std::uint32_t> pendingRelease;
    int liveCount = 0;
    // Entries in order whose tween has died; at zero, the end of a scope can skip Compact.
    int staleInOrder = 0;
    int busy = 0;  // depth of updates and callbacks in progress
    // -1 differs from a frame count of 0, so that frame is not taken for one already updated.
    long lastFrame = -1;
};

Pool pool;

// Slot 300 is entry 44 of chunk 1. There is no bounds check, so the slot must be below slotCount.
TweenState& At(std::uint32_t slot) { return pool.chunks[slot / CHUNK_SIZE][slot % CHUNK_SIZE]; }

// The generation moves on when a tween dies, so an old handle fails here even after its slot
// serves another tween.
bool Valid(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= pool.slotCount) return false;
    const TweenState& s = At(slot);
    return s.live && s.generation == generation;
}

// Keeps callbacks' captures alive until nothing can be running from them.
class BusyScope {
public:
    BusyScope() { ++pool.busy; }
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Destroys the captures and offers the slot for reuse. It must not run while one of this record's
// callables is executing, which is why Retire puts it off when busy. The remaining fields are
// reset by Add.
void Release(std::uint32_t slot) {
    TweenState& s = At(slot);
    s.getter.Reset();
    s.setter.Reset();
    s.onUpdate.Reset();
    s.onComplete.Reset();
    s.transform = nullptr;
    pool.freeSlots.push_back(slot);
}

// Keeps creation order but shifts indices, so it must not run while Update or Kill is walking the
// list.
void Compact() {
    std::erase_if(pool.order, [](const auto& entry) { return !Valid(entry.first, entry.second); });
    pool.staleInOrder = 0;
}

BusyScope::~BusyScope() {
    // Scopes nest, for instance when a callback completes another tween. If an inner scope cleaned
    // up, it could destroy the very callback that is still running.
    if (--pool.busy > 0) return;
    for (std::uint32_t slot : pool.pendingRelease) Release(slot);
    pool.pendingRelease.clear();
    if (pool.staleInOrder > 0) Compact();
}

// Marks the tween dead at once (its handles go stale); the slot is reused later.
void Retire(std::uint32_t slot) {
    TweenState& s = At(slot);
    s.live = false;
    // A default Tween handle holds generation 0, so a counter that wraps has to skip it.
    if (++s.generation == 0) s.generation = 1;
    --pool.liveCount;
    ++pool.staleInOrder;
    // With nothing running the slot is free at once, but its entry in order stays until a later
    // Compact.
    if (pool.busy > 0)
        pool.pendingRelease.push_back(slot);
    else
        Release(slot);
}

Vector4 Pack(const Quaternion& q) { return TweenValue<Quaternion>::Pack(q); }
Quaternion Unpack(const Vector4& v) { return TweenValue<Quaternion>::Unpack(v); }

Vector4 Read(TweenState& s) {
    // A tween without a getter, such as one from Virtual, falls back on its stored start.
    if (s.property == TweenProperty::Callable) return s.getter ? s.getter() : s.start;
    const Transform& t = *s.transform;
    switch (s.property) {
        case TweenProperty::Callable: break;
        case TweenProperty::Position: return {t.position(), 0};
        // Single-axis properties travel in x whichever axis they drive; Write expects the same.
        case TweenProperty::PositionX: return {t.position().x, 0, 0, 0};
        case TweenProperty::PositionY: return {t.position().y, 0, 0, 0};
        case TweenProperty::PositionZ: return {t.position().z, 0, 0, 0};
        case TweenProperty::LocalPosition: return {t.localPosition(), 0};
        case TweenProperty::LocalPositionX: return {t.localPosition().x, 0, 0, 0};
        case TweenProperty::LocalPositionY: return {t.localPosition().y, 0, 0, 0};
        case TweenProperty::LocalPositionZ: return {t.localPosition().z, 0, 0, 0};
        case TweenProperty::LocalScale:
        case TweenProperty::PunchScale: return {t.localScale(), 0};
        case TweenProperty::LocalScaleX: return {t.localScale().x, 0, 0, 0};
        case TweenProperty::LocalScaleY: return {t.localScale().y, 0, 0, 0};
        case TweenProperty::LocalScaleZ: return {t.localScale().z, 0, 0, 0};
        case TweenProperty::EulerAngles: return {t.eulerAngles(), 0};
        case TweenProperty::LocalEulerAngles: return {t.localEulerAngles(), 0};
        case TweenProperty::Rotation: return Pack(t.rotation());
        case TweenProperty::PunchRotation: return Pack(t.localRotation());
    }
    return s.start;
}

template <int AXIS>
Vector3 WithAxis(Vector3 v, float value) {
    v[AXIS] = value;
    return v;
}

void Write(TweenState& s, const Vector4& v) {
    if (s.property == TweenProperty::Callable) {
        if (s.setter) s.setter(v);
        return;
    }
    Transform& t = *s.transform;
    const Vector3 v3(v);
    switch (s.property) {
        case TweenProperty::Callable: return;
        case TweenProperty::Position: t.SetPosition(v3); return;
        // The other two axes are read afresh on each write, so separate tweens on x and y of one
        // transform can run side by side.
        case TweenProperty::PositionX: t.SetPosition(WithAxis<0>(t.position(), v.x)); return;
        case TweenProperty::PositionY: t.SetPosition(WithAxis<1>(t.position(), v.x)); return;
        case TweenProperty::PositionZ: t.SetPosition(WithAxis<2>(t.position(), v.x)); return;
        case TweenProperty::LocalPosition: t.SetLocalPosition(v3); return;
        case TweenProperty::LocalPositionX: t.SetLocalPosition(WithAxis<0>(t.localPosition(), v.x)); return;
        case TweenProperty::LocalPositionY: t.SetLocalPosition(WithAxis<1>(t.localPosition(), v.x)); return;
        case TweenProperty::LocalPositionZ: t.SetLocalPosition(WithAxis<2>(t.localPosition(), v.x)); return;
        case TweenProperty::LocalScale:
        case TweenProperty::PunchScale: t.SetLocalScale(v3); return;
        case TweenProperty::LocalScaleX: t.SetLocalScale(WithAxis<0>(t.localScale(), v.x)); return;
        case TweenProperty::LocalScaleY: t.SetLocalScale(WithAxis<1>(t.localScale(), v.x)); return;
        case TweenProperty::LocalScaleZ: t.SetLocalScale(WithAxis<2>(t.localScale(), v.x)); return;
        case TweenProperty::EulerAngles: t.SetEulerAngles(v3); return;
        case TweenProperty::LocalEulerAngles: t.SetLocalEulerAngles(v3); return;
        case TweenProperty::Rotation: t.SetRotation(Unpack(v)); return;
        case TweenProperty::PunchRotation: t.SetLocalRotation(Unpack(v)); return;
    }
}

bool IsPunch(const TweenState& s) {
    return s.property == TweenProperty::PunchRotation || s.property == TweenProperty::PunchScale;
}

// Applies a relative value to a base. For rotations delta goes on the right of base, and the order
// matters because quaternion products do not commute.
Vector4 Offset(const TweenState& s, const Vector4& base, const Vector4& delta) {
    if (s.kind == TweenValueKind::Rotation) return Pack(Unpack(base) * Unpack(delta));
    return base + delta;
}

// Brings a turn into [-180, 180): 270 becomes -90, -190 becomes 170, and 180 becomes -180.
float ShortestTurn(float degrees) { return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f); }

// Settles start, end and change from the value read as the tween starts. Evaluate then works from
// these alone, so what other code writes to the property later does not shift the path.
void Begin(TweenState& s, const Vector4& current) {
    switch (s.startMode) {
        case TweenStart::Current:
            s.start = current;
            s.end = s.relative ? Offset(s, current, s.value) : s.value;
            break;
        case TweenStart::FromValue:
            s.start = s.relative ? Offset(s, current, s.from) : s.from;
            s.end = current;
            break;
        case TweenStart::FromEnd:
            s.start = s.relative ? Offset(s, current, s.value) : s.value;
            s.end = current;
            break;
        case TweenStart::Explicit: s.end = s.relative ? Offset(s, s.start, s.value) : s.value; break;
    }
    // A punch ends where it began. Its value is the strength of the swing, not a place to go, so
    // whatever the switch made of it is replaced here.
    if (IsPunch(s)) {
        s.start = current;
        s.end = current;
    }
    const bool euler = s.property == TweenProperty::EulerAngles || s.property == TweenProperty::LocalEulerAngles;
    // Absolute angles take the short way round: from 350 to 10 the turn of -340 becomes 20, so the
    // end is 370. A relative turn is kept as given, so 720 still makes two full spins.
    if (euler && !s.relative) {
        const Vector4 turn = s.end - s.start;
        s.end = s.start + Vector4(ShortestTurn(turn.x), ShortestTurn(turn.y), ShortestTurn(turn.z), 0);
    }
    // Chosen so that change times start gives end; NextIncrement has to multiply on the same side.
    if (s.kind == TweenValueKind::Rotation)
        s.change = Pack(Unpack(s.end) * Quaternion::Inverse(Unpack(s.start)));
    else
        s.change = s.end - s.start;
    s.started = true;
}

// Moves an incremental tween on by one loop: after 0 to 10 comes 10 to 20.
void NextIncrement(TweenState& s) {
    s.start = s.end;
    if (s.kind == TweenValueKind::Rotation)
        s.end = Pack(Unpack(s.change) * Unpack(s.end));
    else
        s.end = s.end + s.change;
}

Vector4 Evaluate(const TweenState& s, float u) {
    // In odd yoyo loops time runs from 1 to 0, so a quarter of the way in, the ease is evaluated
    // at 0.75.
    const bool backwards = s.loopType == LoopType::Yoyo && s.completedLoops % 2 == 1;
    const float k = Easing::Evaluate(s.ease, backwards ? 1.0f - u : u);
    if (IsPunch(s)) {
        if (k <= 0.0f || k >= 1.0f) return s.start;
        // Makes vibrato half-waves over the tween, fading out through 1 - k. With vibrato 10, k =
        // 0.05 is the first peak and gives 0.95 of the punch.
        float wave = std::sin(k * s.vibrato * std::numbers::pi_v<float>);
        // Elasticity scales just the swings to the opposite side: 0 removes them and 1 leaves them
        // at full size.
        if (wave < 0.0f) wave *= s.elasticity;
        const Vector4 offset = s.value * (wave * (1.0f - k));
        if (s.property == TweenProperty::PunchScale) return s.start + offset;
        return Pack(Unpack(s.start) * Quaternion::Euler(Vector3(offset)));
    }
    // Exact ends, so a finished tween lands on its end value (slerp may flip the sign).
    if (k == 0.0f) return s.start;
    if (k == 1.0f) return s.end;
    // Unclamped because back and elastic eases give k below 0 or above 1, and the overshoot should
    // show.
    if (s.kind == TweenValueKind::Rotation) return Pack(Quaternion::SlerpUnclamped(Unpack(s.start), Unpack(s.end), k));
    return s.start + (s.end - s.start) * k;
}

bool TargetUsable(const TweenState& s) {
    if (!s.target) return false;
    // A target that never had an owner is fine by itself; one whose owner is freed or being
    // destroyed ends the tween.
    if (!s.hasOwner) return true;
    const SceneObject* owner = s.owner.get();
    return owner && !owner->destroying();
}

// Reads the start (the getter may run game code) and begins; false if the tween died meanwhile.
bool EnsureStarted(std::uint32_t slot, std::uint32_t generation) {
    TweenState& s = At(slot);
    if (s.started) return true;
    // An explicit start is already in the record, so no getter is called for it.
    const Vector4 current = s.startMode == TweenStart::Explicit ? s.start : Read(s);
    if (!Valid(slot, generation)) return false;
    Begin(At(slot), current);
    return true;
}

// Writes the value at fraction u of the current loop, then OnUpdate; false if the tween died meanwhile.
bool Apply(std::uint32_t slot, std::uint32_t generation, float u) {
    Write(At(slot), Evaluate(At(slot), u));
    // The setter may have killed this very tween, in which case OnUpdate must not fire.
    if (!Valid(slot, generation)) return false;
    if (At(slot).onUpdate) {
        At(slot).onUpdate();
        if (!Valid(slot, generation)) return false;
    }
    return true;
}

void Finish(std::uint32_t slot) {
    // Moved out first: the callback may kill or start tweens freely.
    InlineFunction<void()> onComplete = std::move(At(slot).onComplete);
    // Retired before the callback runs, so inside OnComplete the tween's own handle is already
    // inactive and Count leaves it out.
    Retire(slot);
    if (onComplete) onComplete();
}

void Advance(std::uint32_t slot, std::uint32_t generation, float deltaTime, float unscaledDeltaTime) {
    TweenState* s = &At(slot);
    // A paused tween gathers no time at all, not even towards its delay.
    if (!s->playing) return;
    // Comes before any getter, setter or transform access in this step. The tween ends without
    // OnComplete.
    if (s->hasTarget && !TargetUsable(*s)) {
        Retire(slot);
        return;
    }
    float step = s->unscaled ? unscaledDeltaTime : deltaTime;
    if (!s->started) {
        s->delayElapsed += step;
        if (s->delayElapsed < s->delay) return;
        // Time past the delay counts towards the first loop: with a delay of 0.5 and 0.6 gathered,
        // the tween starts 0.1 in, so its timing does not depend on the frame length.
        step = s->delayElapsed - s->delay;
        if (!EnsureStarted(slot, generation)) return;
        s = &At(slot);
    }
    bool done = false;
    float u = 1.0f;
    // Goes straight to the end value and keeps the division below from being by zero.
    if (s->duration <= 0.0f) {
        done = true;
    } else {
        s->elapsed += step;
        // One long frame can cover several loops: duration 1, elapsed 0.3 and a step of 2 make
        // 2.3, so two loops are counted and 0.3 remains.
        while (s->elapsed >= s->duration) {
            // The last loop is not added to completedLoops, so Evaluate still sees its direction:
            // a two-loop yoyo finishes with the count at 1, playing backwards, and lands on its
            // start.
            if (s->loops >= 0 && s->completedLoops + 1 >= s->loops) {
                done = true;
                s->elapsed = s->duration;
                break;
            }
            s->elapsed -= s->duration;
            ++s->completedLoops;
            if (s->loopType == LoopType::Incremental) NextIncrement(*s);
        }
        if (!done) u = s->elapsed / s->duration;
    }
    if (!Apply(slot, generation, u)) return;
    if (done) Finish(slot);
}

}  // namespace

void Tweens::ResetStatics() { pool = Pool{}; }

void Tweens::Install(Engine& engine) {
    engine.AddPhaseHandler(EnginePhase::Tweens, [] {
        // At most once a frame, however many times it got installed.
        if (pool.lastFrame == Time::frameCount) return;
        pool.lastFrame = Time::frameCount;
        Update(Time::deltaTime, Time::unscaledDeltaTime);
    });
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    BusyScope busy;
    // Taken up front, so tweens added by callbacks wait for the next Update. The walk uses an
    // index and copies each entry because an added tween can make the vector reallocate.
    const std::size_t count = pool.order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto [slot, generation] = pool.order[i];
        if (Valid(slot, generation)) Advance(slot, generation, deltaTime, unscaledDeltaTime);
    }
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    BusyScope busy;
    int killed = 0;
    const std::size_t count = pool.order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto [slot, generation] = pool.order[i];
        // With complete, an earlier tween's callback may already have ended this one; it is then
        // left out of the returned count.
        if (!Valid(slot, generation)) continue;
        const TweenState& s = At(slot);
        if (!s.hasTarget || s.target.get() != target) continue;
        KillOne(slot, generation, complete);
        ++killed;
    }
    return killed;
}

void Tweens::KillAll() {
    BusyScope busy;
    // Retire calls no game code and does not touch order, so a plain range loop works here.
    // OnComplete does not fire, and the captures are destroyed when the scope ends.
    for (const auto& [slot, generation] : pool.order)
        if (Valid(slot, generation)) Retire(slot);
}

int Tweens::Count() { return pool.liveCount; }

void Tweens::KillOne(std::uint32_t slot, std::uint32_t generation, bool complete) {
    if (!Valid(slot, generation)) return;
    if (!complete) {
        Retire(slot);
        return;
    }
    // A kill can come from outside Update, where no other scope is open; this one keeps the setter
    // and callbacks alive while they run.
    BusyScope busy;
    // A tween killed during its delay has no start or end yet, and Apply needs both.
    if (!EnsureStarted(slot, generation)) return;
    if (!Apply(slot, generation, 1.0f)) return;
    Finish(slot);
}

Tween Tweens::Add(TweenValueKind kind, const Vector4& value, float duration) {
    // Bounds the stale entries when many tweens are made and killed with no scope ending in
    // between: with 10 live tweens, it compacts once the list is longer than 84. It waits while
    // busy because a walk may be using the indices.
    if (pool.busy == 0 && pool.order.size() > 2 * static_cast<std::size_t>(pool.liveCount) + 64) Compact();
    std::uint32_t slot;
    if (!pool.freeSlots.empty()) {
        slot = pool.freeSlots.back();
        pool.freeSlots.pop_back();
    } else {
        // Reached when each existing chunk is used up, so slots 0, 256, 512 and so on bring a new
        // chunk.
        if (pool.slotCount % CHUNK_SIZE == 0) pool.chunks.push_back(std::make_unique<TweenState[]>(CHUNK_SIZE));
        slot = pool.slotCount++;
    }
    TweenState& s = At(slot);
    // Carried across the reset: going back to 1 would let old handles match the new tween.
    const std::uint32_t generation = s.generation;
    s = TweenState{};
    s.generation = generation;
    s.live = true;
    s.kind = kind;
    s.value = value;
    s.duration = std::max(0.0f, duration);
    pool.order.emplace_back(slot, generation);
    ++pool.liveCount;
    return Tween(slot, generation);
}

TweenState* Tweens::Find(std::uint32_t index, std::uint32_t generation) {
    return Valid(index, generation) ? &At(index) : nullptr;
}

// Needs no getter, since in Explicit mode both ends are known from the start and the value is
// handed to the setter alone.
Tween Tweens::Virtual(TweenSetter setter, float from, float to, float duration) {
    Tween t = Add(TweenValueKind::Vector, {to, 0, 0, 0}, duration);
    TweenState& s = *Find(t.index_, t.generation_);
    s.setter = std::move(setter);
    s.startMode = TweenStart::Explicit;
    s.start = {from, 0, 0, 0};
    return t;
}

// ---------------------------------------------------------------- shortcuts

namespace {
// Switches the record from callables to a transform property. The transform is held as a raw
// pointer, so it is also made the target, which Advance checks before each step.
Tween Drive(Tween t, TweenState& s, Transform& transform, TweenProperty property) {
    s.property = property;
    s.transform = &transform;
    return t.SetTarget(&transform);
}
}  // namespace

// Pack is a macro parameter here: an expression that builds the Vector4 from value, not the Pack
// function above. A single-axis shortcut must put its value in x, where Write looks for it.
#define WL_TWEEN_SHORTCUT(Name, Property, ValueType, Pack)                             \
    Tween Tweens::Name(Transform& transform, ValueType value, float duration) {         \
        Tween t = Add(TweenValueKind::Vector, Pack, duration);                          \
        return Drive(t, *Find(t.index_, t.generation_), transform, TweenProperty::Property); \
    }

WL_TWEEN_SHORTCUT(Move, Position, const Vector3&, Vector4(value, 0))
WL_TWEEN_SHORTCUT(MoveX, PositionX, float, Vector4(value, 0, 0, 0))
WL_TWEEN_SHORTCUT(MoveY, PositionY, float, Vector4(value, 0, 0, 0))
WL_TWEEN_SHORTCUT(MoveZ, PositionZ, float, Vector4(value, 0, 0, 0))
WL_TWEEN_SHORTCUT(LocalMove, LocalPosition, const Vector3&, Vector4(value, 0))
WL_TWEEN_SHORTCUT(LocalMoveX, LocalPositionX, float, Vector4(value, 0, 0, 0))
WL_TWEEN_SHORTCUT(LocalMoveY, LocalPositionY, float, Vector4(value, 0, 0, 0))
WL_TWEEN_SHORTCUT(LocalMoveZ, LocalPositionZ, float, Vector4(value, 0, 0, 0))
WL_TWEEN_SHORTCUT(Scale, LocalScale, const Vector3&, Vector4(value, 0))
WL_TWEEN_SHORTCUT(Scale, LocalScale, float, Vector4(value, value, value, 0))
WL_TWEEN_SHORTCUT(ScaleX, LocalScaleX, float, Vector4(value, 0, 0, 0))
WL_TWEEN_SHORTCUT(ScaleY, LocalScaleY, float, Vector4(value, 0, 0, 0))
WL_TWEEN_SHORTCUT(ScaleZ, LocalScaleZ, float, Vector4(value, 0, 0, 0))
WL_TWEEN_SHORTCUT(Rotate, EulerAngles, const Vector3&, Vector4(value, 0))
WL_TWEEN_SHORTCUT(LocalRotate, LocalEulerAngles, const Vector3&, Vector4(value, 0))

#undef WL_TWEEN_SHORTCUT

Tween Tweens::RotateQuaternion(Transform& transform, const Quaternion& rotation, float duration) {
    // The Rotation kind makes this a slerp between quaternions, while Rotate and LocalRotate blend
    // Euler angles and can spin past a full turn.
    Tween t = Add(TweenValueKind::Rotation, Pack(rotation), duration);
    return Drive(t, *Find(t.index_, t.generation_), transform, TweenProperty::Rotation);
}

namespace {
Tween Punch(Tween t, TweenState& s, Transform& transform, TweenProperty property, int vibrato, float elasticity) {
    // At least one half-wave, as 0 would give no movement. The lower clamp on elasticity keeps the
    // back swing from changing sides.
    s.vibrato = static_cast<float>(std::max(1, vibrato));
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // A punch is its own curve; an ease set later bends its time.
    s.ease = Ease::Linear;
    return Drive(t, s, transform, property);
}
}  // namespace

Tween Tweens::PunchRotation(Transform& transform, const Vector3& punchDegrees, float duration, int vibrato,
                            float elasticity) {
    // The value holds Euler degrees even though the kind is Rotation: Evaluate scales the degrees
    // first and only then turns them into a quaternion on top of the start.
    Tween t = Add(TweenValueKind::Rotation, Vector4(punchDegrees, 0), duration);
    return Punch(t, *Find(t.index_, t.generation_), transform, TweenProperty::PunchRotation, vibrato, elasticity);
}

Tween Tweens::PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato, float elasticity) {
    // The punch is added to the starting scale, so 0.2 on a scale of 1 swings to just under 1.2.
    Tween t = Add(TweenValueKind::Vector, Vector4(punch, 0), duration);
    return Punch(t, *Find(t.index_, t.generation_), transform, TweenProperty::PunchScale, vibrato, elasticity);
}

}  // namespace wl
