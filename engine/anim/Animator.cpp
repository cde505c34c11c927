/*
 * Runs a state machine over a shared, read-only controller, with the parameter values and the
 * playhead kept per object. Each update advances the state's time, samples its clip, fires the
 * events passed and then looks for one transition, whose target shows its first frame in the same
 * update. Events call into game code that may switch the state or replace the controller in the
 * middle of this, so the steps compare a serial number that goes up with each state entry and stop
 * when it has changed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace wl {

namespace {

// A frame of a very short looping clip can span many loops; past this many the
// events of the skipped loops are dropped rather than fired by the hundred.
constexpr int MAX_EVENT_LOOPS_PER_FRAME = 64;

// GetCurrentStateName returns a reference, so the empty name needs an object that outlives the
// call.
const std::string NO_STATE;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

// The old state and the remembered angles go before the null check, so passing null stops
// playback. The values are filled before the default state is entered, in the controller's
// parameter order, because lookups use the same index for both.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_ = -1;
    eulerMemory_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters())
        values_.push_back({p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    if (controller_->defaultState() >= 0) EnterState(controller_->defaultState(), 0);
}

Animator::Value* Animator::FindValue(std::string_view name, AnimatorParameterType type, bool warn) {
    if (controller_) {
        const auto& params = controller_->parameters();
        // Bounded by both sizes: a parameter added to the controller after SetController has no
        // value here and counts as missing.
        for (std::size_t i = 0; i < params.size() && i < values_.size(); ++i)
            if (params[i].name == name) {
                if (params[i].type == type) return &values_[i];
                if (warn)
                    Log::Warning("anim: parameter '" + std::string(name) + "' of '" + sceneObject().name + "' is a " +
                                 TypeName(params[i].type) + ", not a " + TypeName(type));
                return nullptr;
            }
    }
    if (warn) Log::Warning("anim: '" + sceneObject().name + "' has no parameter '" + std::string(name) + "'");
    return nullptr;
}

const Animator::Value* Animator::FindValue(std::string_view name) const {
    if (!controller_) return nullptr;
    const auto& params = controller_->parameters();
    for (std::size_t i = 0; i < params.size() && i < values_.size(); ++i)
        if (params[i].name == name) return &values_[i];
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = FindValue(name, AnimatorParameterType::Bool, true)) v->b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = FindValue(name, AnimatorParameterType::Float, true)) v->f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = FindValue(name, AnimatorParameterType::Int, true)) v->i = value;
}

// The trigger stays set until a transition that names it is taken or ResetTrigger clears it.
// Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = FindValue(name, AnimatorParameterType::Trigger, true)) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = FindValue(name, AnimatorParameterType::Trigger, true)) v->b = false;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = FindValue(name);
    return v && v->b;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = FindValue(name);
    return v ? v->f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = FindValue(name);
    return v ? v->i : 0;
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("anim: '" + sceneObject().name + "' has no state '" + std::string(stateName) + "'");
        return false;
    }
    EnterState(index, 0);
    // StateLength reads the current state, so the state has to be entered first. A normalized time
    // of 0.5 in a 2 second clip starts at 1 second.
    stateTime_ = std::max(normalizedTime, 0.0f) * StateLength();
    return true;
}

const std::string& Animator::GetCurrentStateName() const {
    return controller_ && state_ >= 0 ? controller_->state(state_).name : NO_STATE;
}

// Needs a current state. The result is above zero even for a missing or empty clip, so normalized
// times can be divided by it.
float Animator::StateLength() const {
    const AnimatorState& s = controller_->state(state_);
    return s.clip && s.clip->length > 0 ? s.clip->length : 1.0f;
}

float Animator::normalizedTime() const { return controller_ && state_ >= 0 ? stateTime_ / StateLength() : 0.0f; }

void Animator::EnterState(int index, float timeSeconds) {
    state_ = index;
    stateTime_ = timeSeconds;
    freshState_ = true;
    // Goes up even when the same state is entered again, so a restart from an event is noticed
    // like any other switch.
    ++stateSerial_;
}

void Animator::OnUpdate() { Evaluate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

bool Animator::Advance(float deltaSeconds, float& previous) {
    const AnimatorState& s = controller_->state(state_);
    previous = stateTime_;
    stateTime_ = std::max(stateTime_ + deltaSeconds * speed * s.speed, 0.0f);
    const bool includeStart = freshState_;
    // Cleared before the clip runs, because an event may enter another state and set the flag for
    // it. Clearing it afterwards would lose that state's events at time 0.
    freshState_ = false;
    const unsigned serial = stateSerial_;
    ApplyCurrentClip(previous, includeStart);
    // An event may have switched the state or dropped the controller.
    return serial == stateSerial_ && controller_ && state_ >= 0;
}

void Animator::Evaluate(float deltaSeconds) {
    if (!controller_ || state_ < 0) return;
    float previous = 0;
    if (!Advance(deltaSeconds, previous)) return;

    const AnimatorTransition* t = ChooseTransition(previous);
    if (!t) return;
    // Resolved before any trigger is used up, so an unknown target leaves both the state and the
    // triggers as they were.
    const int target = controller_->FindState(t->to);
    if (target < 0) {
        Log::Warning("anim: transition to unknown state '" + t->to + "' on '" + sceneObject().name + "'");
        return;
    }
    // Only the triggers of the transition taken are used up. This comes before the new state's
    // first frame, so a trigger set by one of its events at time 0 is kept.
    for (const AnimatorCondition& c : t->conditions)
        if (c.kind == AnimatorCondition::Kind::Trigger)
            if (Value* v = FindValue(c.parameter, AnimatorParameterType::Trigger, false)) v->b = false;
    EnterState(target, 0);
    // The new state shows its first frame (and its events at time 0) this frame;
    // its own transitions wait for the next one.
    Advance(0, previous);
}

void Animator::ApplyCurrentClip(float previous, bool includeStart) {
    const AnimatorState& s = controller_->state(state_);
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    const float length = clip.length;
    const bool loop = s.loop && length > 0;
    // The cycle offset shifts where the clip is, not how long the state has run:
    // exit times still count from the state's start.
    float cycle = s.cycleOffsetParameter.empty() ? 0.0f : GetFloat(s.cycleOffsetParameter);
    cycle -= std::floor(cycle);  // 1.25 and -0.75 are a quarter into the clip
    const float shift = cycle * length;
    const float now = stateTime_ + shift;
    // Both ends of the event window move with the pose. With a 2 second loop, a cycle offset of
    // 0.25 and a state time of 1.7, the clip stands at 2.2, which wraps to 0.2.
    previous += shift;
    const float local = loop ? std::fmod(now, length) : std::min(now, length);
    SceneObject& root = sceneObject();
    clip.Sample(root, local, &eulerMemory_);

    // With a negative speed the pose still follows the time backwards, but no events fire.
    if (clip.events().empty() || now < previous) return;
    const unsigned serial = stateSerial_;
    // Fires the events of one pass over the clip that fall in (from, to], or [from, to].
    auto fire = [&](double offset, double from, double to) {
        // Compared in double so a pass's offset adds no rounding to the clip's times.
        for (const AnimationEvent& e : clip.events()) {
            const double at = offset + e.time;
            // The start is left out because the previous frame already covered it; only a freshly
            // entered state includes it, or an event at time 0 would be missed.
            if ((at > from || (includeStart && at == from)) && at <= to) {
                root.SendMessage(e.method);
                if (serial != stateSerial_ || !controller_) return false;
            }
        }
        return true;
    };
    if (!loop) {
        // Both ends are clamped, so an event at the clip's end fires when the end is reached, and
        // later frames have an empty window.
        fire(0, std::min(previous, length), std::min(now, length));
        return;
    }
    // In a 2 second loop going from 1.5 to 4.5, passes 0 to 2 are checked. An event at 1 would
    // fall at 1, 3 and 5, and only 3 lies in the window.
    const double firstLoop = std::floor(double(previous) / length);
    const double lastLoop = std::min(std::floor(double(now) / length), firstLoop + MAX_EVENT_LOOPS_PER_FRAME);
    for (double k = firstLoop; k <= lastLoop; ++k)
        if (!fire(k * length, previous, now)) return;
}

// A missing parameter or one of another type makes the condition false, which blocks its
// transition. A float equal to the threshold is neither greater nor less.
bool Animator::Holds(const AnimatorCondition& c) const {
    const Value* v = FindValue(c.parameter);
    if (!v) return false;
    switch (c.kind) {
        case AnimatorCondition::Kind::BoolEquals: return v->type == AnimatorParameterType::Bool && v->b == c.flag;
        case AnimatorCondition::Kind::FloatGreater: return v->type == AnimatorParameterType::Float && v->f > c.threshold;
        case AnimatorCondition::Kind::FloatLess: return v->type == AnimatorParameterType::Float && v->f < c.threshold;
        case AnimatorCondition::Kind::IntEquals: return v->type == AnimatorParameterType::Int && v->i == c.integer;
        case AnimatorCondition::Kind::Trigger: return v->type == AnimatorParameterType::Trigger && v->b;
    }
    return false;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, float previousTime) const {
    const float length = StateLength();
    const float now = stateTime_ / length;
    if (!controller_->state(state_).loop || t.exitTime >= 1 || t.exitTime <= 0) return now >= t.exitTime;
    // A looping state passes its exit time once per loop.
    const float before = previousTime / length;
    // With an exit time of 0.75, going from 1.7 to 1.8 gives floor(1.05) over floor(0.95), so it
    // is passed. From 1.8 to 1.9 both floors are 1, so a condition that turns true then waits for
    // the next loop.
    return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
}

// Transitions from any state are tried before those of the current state, and within each group
// the first one added wins. One without conditions or an exit time is never taken.
const AnimatorTransition* Animator::ChooseTransition(float previousTime) const {
    const std::string& current = controller_->state(state_).name;
    auto takes = [&](const AnimatorTransition& t) {
        if (t.conditions.empty() && !t.hasExitTime) return false;
        if (t.hasExitTime && !ExitTimeReached(t, previousTime)) return false;
        return std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) { return Holds(c); });
    };
    // Skipping the current state as a target keeps a condition that stays true from restarting it
    // on every evaluation.
    for (const AnimatorTransition& t : controller_->transitions())
        if (t.from.empty() && (t.canTransitionToSelf || t.to != current) && takes(t)) return &t;
    for (const AnimatorTransition& t : controller_->transitions())
        if (!t.from.empty() && t.from == current && takes(t)) return &t;
    return nullptr;
}

}  // namespace wl
