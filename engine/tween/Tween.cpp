/*
 * Each handle call looks its tween up in the pool by slot and generation, then reads or changes
 * the record it finds. When the lookup fails, the options do nothing but still return the handle,
 * so a chain runs on, and the queries give false or zero.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/Tweens.h"

namespace wl {

Tween Tween::Create(TweenValueKind kind, TweenGetter getter, TweenSetter setter, const Vector4& endValue,
                    float duration) {
    Tween t = Tweens::Add(kind, endValue, duration);
    // Add has just made this record live, so state() cannot be null here.
    TweenState& s = *t.state();
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    return t;
}

TweenState* Tween::state() const { return Tweens::Find(index_, generation_); }

Tween& Tween::Delay(float seconds) {
    if (TweenState* s = state()) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::Ease(wl::Ease ease) {
    if (TweenState* s = state()) s->ease = ease;
    return *this;
}

Tween& Tween::Loops(int count, LoopType type) {
    if (TweenState* s = state()) {
        // Any negative count becomes ENDLESS and 0 becomes 1.
        s->loops = count < 0 ? ENDLESS : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::Relative(bool relative) {
    if (TweenState* s = state()) s->relative = relative;
    return *this;
}

Tween& Tween::FromPacked(const Vector4& value) {
    if (TweenState* s = state()) {
        s->from = value;
        // The end is then filled in with the current value when the tween starts.
        s->startMode = TweenStart::FromValue;
    }
    return *this;
}

Tween& Tween::From() {
    if (TweenState* s = state()) s->startMode = TweenStart::FromEnd;
    return *this;
}

Tween& Tween::Unscaled(bool unscaled) {
    if (TweenState* s = state()) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnUpdate(InlineFunction<void()> callback) {
    if (TweenState* s = state()) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(InlineFunction<void()> callback) {
    if (TweenState* s = state()) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    TweenState* s = state();
    if (!s) return *this;
    // Kept apart from the reference itself, so a tween that never had a target can be told from
    // one whose target is gone.
    s->hasTarget = target != nullptr;
    s->target = target;
    // Found once here, so the per-frame check is two generation compares.
    const SceneObject* owner = dynamic_cast<const SceneObject*>(target);
    // A scene object is its own owner; a transform or a component is tied to the scene object it
    // belongs to. Other targets have no owner and are checked by themselves.
    if (auto* transform = dynamic_cast<const Transform*>(target)) owner = &transform->sceneObject();
    if (auto* component = dynamic_cast<const Component*>(target)) owner = &component->sceneObject();
    s->hasOwner = owner != nullptr;
    s->owner = owner;
    return *this;
}

Tween& Tween::Pause() {
    if (TweenState* s = state()) s->playing = false;
    return *this;
}

Tween& Tween::Play() {
    if (TweenState* s = state()) s->playing = true;
    return *this;
}

void Tween::Kill(bool complete) { Tweens::KillOne(index_, generation_, complete); }

bool Tween::IsActive() const { return state() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenState* s = state();
    return s && s->playing;
}

float Tween::Elapsed() const {
    const TweenState* s = state();
    // Three finished loops of 2 seconds and 0.5 into the next give 6.5.
    return s ? static_cast<float>(s->completedLoops) * s->duration + s->elapsed : 0.0f;
}

float Tween::Duration() const {
    const TweenState* s = state();
    return s ? s->duration : 0.0f;
}

}  // namespace wl
