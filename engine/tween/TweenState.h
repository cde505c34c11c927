#pragma once
// One tween's record in the tween pool. Internal to the tween module: game code
// holds Tween handles, never these.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace wl {

// What a tween reads and writes: its own getter and setter, or a transform
// property it drives directly (the shortcuts), which needs no callable at all.
enum class TweenProperty : unsigned char {
    Callable,
    Position,
    PositionX,
    PositionY,
    PositionZ,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScale,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    EulerAngles,
    LocalEulerAngles,
    Rotation,
    PunchRotation,  // local rotation
    PunchScale,     // local scale
};

// Where the tween's start and end come from when it starts.
enum class TweenStart : unsigned char {
    Current,   // from the current value to `value`
    FromValue, // from `from` to the current value
    FromEnd,   // from `value` to the current value
    Explicit,  // from `start` to `value`, nothing read
};

struct TweenState {
    std::uint32_t generation = 1;
    bool live = false;
    bool playing = true;
    bool started = false;
    bool relative = false;
    bool unscaled = false;
    bool hasTarget = false;
    bool hasOwner = false;
    TweenValueKind kind = TweenValueKind::Vector;
    TweenProperty property = TweenProperty::Callable;
    TweenStart startMode = TweenStart::Current;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Default;
    int loops = 1;  // negative: endless
    int completedLoops = 0;
    float delay = 0;
    float delayElapsed = 0;
    float duration = 0;
    float elapsed = 0;  // within the current loop
    float vibrato = 10;
    float elasticity = 1;
    Vector4 value{0.0f};  // the end value as given (the punch for punches)
    Vector4 from{0.0f};
    Vector4 start{0.0f};
    Vector4 end{0.0f};
    Vector4 change{0.0f};  // one loop's change, for incremental loops
    Transform* transform = nullptr;
    Ref<const Object> target;
    // The scene object the target belongs to: once it is being destroyed the
    // tween stops, even before the target's memory goes.
    Ref<const SceneObject> owner;
    TweenGetter getter;
    TweenSetter setter;
    InlineFunction<void()> onUpdate;
    InlineFunction<void()> onComplete;
};

}  // namespace wl
