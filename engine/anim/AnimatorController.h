#pragma once
// The state machine an Animator runs, built in code: parameters, states that
// each play a clip, and the transitions between them. Shared between every
// animator that uses it (all boats run the same controller).
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace wl {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    enum class Kind { BoolEquals, FloatGreater, FloatLess, IntEquals, Trigger };

    static AnimatorCondition Bool(std::string parameter, bool value) { return {Kind::BoolEquals, std::move(parameter), 0, 0, value}; }
    static AnimatorCondition Greater(std::string parameter, float threshold) { return {Kind::FloatGreater, std::move(parameter), threshold, 0, false}; }
    static AnimatorCondition Less(std::string parameter, float threshold) { return {Kind::FloatLess, std::move(parameter), threshold, 0, false}; }
    static AnimatorCondition IntEquals(std::string parameter, int value) { return {Kind::IntEquals, std::move(parameter), 0, value, false}; }
    // Holds while the trigger is set; the transition taken consumes it.
    static AnimatorCondition Trigger(std::string parameter) { return {Kind::Trigger, std::move(parameter), 0, 0, false}; }

    Kind kind;
    std::string parameter;
    float threshold;
    int integer;
    bool flag;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: the state only waits
    float speed = 1;
    bool loop = false;  // starts as the clip's wrap
    // A float parameter, when named: the clip plays shifted by that fraction of
    // its length (0..1), so animators sharing a state need not move in step.
    std::string cycleOffsetParameter;
};

// Taken when every condition holds and, with an exit time, once the state's
// normalised time reaches it (for a looping state: each time a loop passes it).
// A transition with neither conditions nor an exit time is never taken.
// Switching is instant.
struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false;  // for any-state transitions

    AnimatorTransition& When(AnimatorCondition condition) {
        conditions.push_back(std::move(condition));
        return *this;
    }
    AnimatorTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
};

class AnimatorController {
public:
    void AddBool(std::string name, bool value = false);
    void AddFloat(std::string name, float value = 0);
    void AddInteger(std::string name, int value = 0);
    void AddTrigger(std::string name);

    // The first state added is the default one. References stay valid as states are added.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
    // Returns false for an unknown state.
    bool SetDefaultState(std::string_view name);

    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);

    // -1 when there is no such state.
    int FindState(std::string_view name) const;
    const AnimatorState& state(int index) const { return states_[static_cast<std::size_t>(index)]; }
    int stateCount() const { return static_cast<int>(states_.size()); }
    int defaultState() const { return defaultState_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

private:
    void AddParameter(AnimatorParameter p);

    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

}  // namespace wl
